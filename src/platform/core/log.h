#pragma once
// The game's one log: information and warning lines to stderr and, once a data
// folder is known, to log.txt in it. Any thread may write a line. LogCapture lets tests read
// what was written, once the threads that write have finished.
//
// The file is opened only as a regular file and never through a symbolic link, so a link
// planted in the data folder cannot point the log elsewhere. It is kept to a few megabytes:
// once the next line would take it past kMaxFileBytes it becomes log.txt.1 (replacing the
// one before) and a new file begins.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  /// Size at which the log file is set aside as `path` + ".1" and a new one begun.
  static constexpr std::size_t kMaxFileBytes = 4u << 20;

  /// Also appends every line to `path` (log.txt); an empty path stops that. A path that is
  /// a link, a folder or a pipe is refused with a warning and the log stays on stderr.
  static void OpenFile(const std::filesystem::path& path);
  /// Turns the stderr copy on or off (tests keep their output quiet).
  static void SetEcho(bool echo);
};

/// Records every line written while it lives; captures nest.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  std::vector<std::string> Warnings() const;
  std::vector<std::string> Infos() const;
  /// True when some line of that level reads exactly `text`.
  bool HasWarning(std::string_view text) const;
  bool HasInfo(std::string_view text) const;
  int CountWarning(std::string_view text) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
  LogCapture* outer_;
};
