#include "platform/core/log.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <memory>

namespace {
// The log is the process's own, like stderr: one sink, one file.
struct LogSink {
  bool echo = true;
  std::unique_ptr<std::ofstream> file;
  LogCapture* capture = nullptr;
};

LogSink& Sink() {
  static LogSink sink;
  return sink;
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogSink& sink = Sink();
  const char* prefix = level == LogLevel::Warning ? "warning: " : "info: ";
  if (sink.echo) std::cerr << prefix << text << '\n';
  if (sink.file && *sink.file) {
    *sink.file << prefix << text << '\n';
    sink.file->flush();
  }
  for (LogCapture* c = sink.capture; c; c = c->outer_) c->lines_.push_back({level, std::string(text)});
}

void Log::OpenFile(const std::filesystem::path& path) {
  LogSink& sink = Sink();
  sink.file.reset();
  if (path.empty()) return;
  sink.file = std::make_unique<std::ofstream>(path, std::ios::app);
  if (!*sink.file) {
    sink.file.reset();
    Warning("Cannot open log file " + path.string());
  }
}

void Log::SetEcho(bool echo) { Sink().echo = echo; }

LogCapture::LogCapture() : outer_(Sink().capture) { Sink().capture = this; }

LogCapture::~LogCapture() {
  // Captures are scoped, so the innermost is always the one going away.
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
