#pragma once
// The game's one log: information and warning lines to stderr and, once a data
// folder is known, to log.txt in it. LogCapture lets tests read what was written.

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

  /// Also appends every line to `path` (log.txt); an empty path stops that.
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
