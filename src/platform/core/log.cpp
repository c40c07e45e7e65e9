#include "platform/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>

namespace {
// The log is the process's own, like stderr: one sink, one file. Lines may come from any
// thread (sounds are made and the audio device is opened off the game thread), so the sink
// is taken one line at a time; recursively, since a failing file warns through the log.
struct LogSink {
  std::recursive_mutex mutex;
  bool echo = true;
  int fd = -1;
  std::filesystem::path path;
  std::size_t fileBytes = 0;
  LogCapture* capture = nullptr;
};

LogSink& Sink() {
  static LogSink sink;
  return sink;
}

void CloseFile(LogSink& sink) {
  if (sink.fd >= 0) ::close(sink.fd);
  sink.fd = -1;
  sink.fileBytes = 0;
}

// Opens sink.path for appending; on failure the reason, and the log goes on without a file.
std::string OpenForAppend(LogSink& sink) {
  // O_NONBLOCK: a named pipe in the file's place must not stall the game until a reader comes.
  const int fd = ::open(sink.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return errno == ELOOP ? "is a symbolic link" : std::strerror(errno);
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return "is not a regular file";
  }
  sink.fd = fd;
  sink.fileBytes = static_cast<std::size_t>(info.st_size);
  return {};
}

// Sets the full file aside as path.1, replacing an older one, and begins a new one.
std::string Rotate(LogSink& sink) {
  CloseFile(sink);
  std::filesystem::path older = sink.path;
  older += ".1";
  // rename replaces a link at path.1 itself, never what it points to.
  if (::rename(sink.path.c_str(), older.c_str()) != 0) return std::strerror(errno);
  return OpenForAppend(sink);
}

void AppendToFile(LogSink& sink, std::string_view line) {
  if (sink.fd < 0) return;
  if (sink.fileBytes > 0 && sink.fileBytes + line.size() > Log::kMaxFileBytes) {
    if (const std::string error = Rotate(sink); !error.empty()) {
      // No file now, so this warning reaches only stderr and the captures.
      Log::Warning("Cannot start a new log file " + sink.path.string() + ": " + error);
      return;
    }
  }
  while (!line.empty()) {
    const ssize_t written = ::write(sink.fd, line.data(), line.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;  // a full disk: the line is lost, the game goes on
    line.remove_prefix(static_cast<std::size_t>(written));
    sink.fileBytes += static_cast<std::size_t>(written);
  }
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }

void Log::Write(LogLevel level, std::string_view text) {
  // The background file writer warns from its own thread. The sink's mutex is recursive: a
  // failed rotation warns from inside a write.
  LogSink& sink = Sink();
  std::lock_guard lock(sink.mutex);
  std::string line = level == LogLevel::Warning ? "warning: " : "info: ";
  line += text;
  line += '\n';
  if (sink.echo) std::cerr << line;
  AppendToFile(sink, line);
  for (LogCapture* c = sink.capture; c; c = c->outer_) c->lines_.push_back({level, std::string(text)});
}

void Log::OpenFile(const std::filesystem::path& path) {
  LogSink& sink = Sink();
  std::lock_guard lock(sink.mutex);
  CloseFile(sink);
  sink.path = path;
  if (path.empty()) return;
  if (const std::string error = OpenForAppend(sink); !error.empty())
    Warning("Cannot open log file " + path.string() + ": " + error);
}

void Log::SetEcho(bool echo) {
  std::lock_guard lock(Sink().mutex);
  Sink().echo = echo;
}

LogCapture::LogCapture() {
  std::lock_guard lock(Sink().mutex);
  outer_ = Sink().capture;
  Sink().capture = this;
}

LogCapture::~LogCapture() {
  // Captures are scoped, so the innermost is always the one going away.
  std::lock_guard lock(Sink().mutex);
  Sink().capture = outer_;
}

std::vector<std::string> LogCapture::Warnings() const {
  std::vector<std::string> out;
  for (const LogLine& l : lines_)
    if (l.level == LogLevel::Warning) out.push_back(l.text);
  return out;
}

std::vector<std::string> LogCapture::Infos() const {
  std::vector<std::string> out;
  for (const LogLine& l : lines_)
    if (l.level == LogLevel::Info) out.push_back(l.text);
  return out;
}

bool LogCapture::HasWarning(std::string_view text) const { return CountWarning(text) > 0; }

bool LogCapture::HasInfo(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == LogLevel::Info && l.text == text; });
}

int LogCapture::CountWarning(std::string_view text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == LogLevel::Warning && l.text == text;
  }));
}
