/*
 * Parses an input script, one timed command per line, and gives up at the first error with a
 * message that names the file and line. ParseScript cuts the text into lines and words, checks the
 * time, and leaves the verb and its arguments to ReadCommand, which draws words from a LineReader.
 * Error texts travel up as plain strings, where empty means success, and only ParseScript adds the
 * place. Words are views into the caller's text; what the script keeps is copied into strings.
 */
#include "app/play/input_script.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {
constexpr std::string_view kPointShape = " (X Y or @NAME)";

// Spelled out as ASCII ranges, so the answer does not depend on the locale as isalnum's would.
bool IsWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The test for empty is needed because all_of is true for an empty range.
bool IsWord(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), IsWordChar); }

// Words joined by single '/', as a child path names an object under its parent.
bool IsObjectPath(std::string_view text) {
  // Checks one piece per round: "Panel/Button" passes as "Panel", then "Button". A leading,
  // trailing or doubled slash leaves an empty piece, which IsWord refuses.
  while (true) {
    size_t slash = text.find('/');
    if (!IsWord(text.substr(0, slash))) return false;
    if (slash == std::string_view::npos) return true;
    text.remove_prefix(slash + 1);
  }
}

std::vector<std::string_view> SplitWords(std::string_view line) {
  // The carriage return counts as space, so files with Windows line ends parse the same.
  constexpr std::string_view kSpace = " \t\r";
  std::vector<std::string_view> words;
  size_t start = line.find_first_not_of(kSpace);
  while (start != std::string_view::npos) {
    // For the last word end is npos: substr clips it to the line's end, and the next search from
    // npos finds nothing, which ends the loop.
    size_t end = line.find_first_of(kSpace, start);
    words.push_back(line.substr(start, end - start));
    start = line.find_first_not_of(kSpace, end);
  }
  return words;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// A new verb needs an entry here, a larger array size and a case in ReadCommand.
constexpr std::array<std::pair<std::string_view, ScriptVerb>, 8> kVerbs{{
    {"tap", ScriptVerb::Tap},
    {"press", ScriptVerb::Press},
    {"move", ScriptVerb::Move},
    {"release", ScriptVerb::Release},
    {"drag", ScriptVerb::Drag},
    {"key", ScriptVerb::Key},
    {"screenshot", ScriptVerb::Screenshot},
    {"quit", ScriptVerb::Quit},
}};

// Reads one command's words left to right; every Read returns an error text, empty when fine.
class LineReader {
 public:
  explicit LineReader(std::vector<std::string_view> words) : words_(std::move(words)) {}

  bool AtEnd() const { return next_ == words_.size(); }
  // An empty view can only mean the end of the line, as SplitWords yields no empty words. Take
  // gives the same answer there and does not advance.
  std::string_view Peek() const { return AtEnd() ? std::string_view() : words_[next_]; }
  std::string_view Take() { return AtEnd() ? std::string_view() : words_[next_++]; }

  // Uses up one word for "@NAME" and two for "X Y", so the next argument starts at the right word.
  // Only the matching field of the point is set.
  std::string ReadPoint(std::string_view need, ScriptPoint& point) {
    if (AtEnd()) return std::string(need) + std::string(kPointShape);
    std::string_view first = Take();
    if (first.starts_with('@')) {
      std::string_view name = first.substr(1);
      // Also refuses a lone "@", whose name is empty.
      if (!IsObjectPath(name)) return "bad object name " + Quoted(first) + " (letters, digits, '_' and '/')";
      point.objectName = std::string(name);
      return {};
    }
    // Empty when the line ends after X; the message then quotes X alone. For "tap 12 abc" it ends
    // in "got '12 abc'".
    std::string_view second = Take();
    std::optional<double> x = ParseNumber(first), y = ParseNumber(second);
    if (!x || !y) {
      std::string given = second.empty() ? std::string(first) : std::string(first) + " " + std::string(second);
      return std::string(need) + std::string(kPointShape) + ", got " + Quoted(given);
    }
    point.position = {static_cast<float>(*x), static_cast<float>(*y)};
    return {};
  }

  std::string ReadWord(std::string_view need, std::string& word) {
    if (AtEnd()) return std::string(need);
    word = std::string(Take());
    return {};
  }

 private:
  std::vector<std::string_view> words_;
  size_t next_ = 0;
};

// Everything after "at T": the verb and its arguments.
std::string ReadCommand(LineReader& reader, ScriptCommand& command) {
  // ParseScript has made sure that a word is left, so an unknown command is quoted with its text.
  std::string_view verbWord = reader.Take();
  auto verb = std::find_if(kVerbs.begin(), kVerbs.end(), [&](const auto& entry) { return entry.first == verbWord; });
  if (verb == kVerbs.end()) return "unknown command " + Quoted(verbWord);
  command.verb = verb->second;

  switch (command.verb) {
    case ScriptVerb::Tap:
    case ScriptVerb::Press:
    case ScriptVerb::Move:
    case ScriptVerb::Release:
      return reader.ReadPoint(std::string(verbWord) + " needs a point", command.point);
    case ScriptVerb::Drag: {
      if (std::string error = reader.ReadPoint("drag needs a start point", command.point); !error.empty())
        return error;
      if (std::string error = reader.ReadPoint("drag needs an end point", command.dragEnd); !error.empty())
        return error;
      constexpr std::string_view kNeed = "drag needs a duration in seconds above 0";
      if (reader.AtEnd()) return std::string(kNeed);
      std::string_view durationWord = reader.Take();
      std::optional<double> seconds = ParseSeconds(durationWord);
      // Being a valid number of seconds is not enough here, since a drag of no length in time is
      // refused too.
      if (!seconds || *seconds <= 0) return std::string(kNeed) + ", got " + Quoted(durationWord);
      command.dragSeconds = *seconds;
      return {};
    }
    case ScriptVerb::Key:
      if (std::string error = reader.ReadWord("key needs a key name", command.text); !error.empty()) return error;
      // Checks only the spelling; a well-formed name that belongs to no key still passes the
      // parser.
      if (!IsWord(command.text)) return "key needs a key name (letters, digits, '_'), got " + Quoted(command.text);
      return {};
    case ScriptVerb::Screenshot:
      // Takes a single word, so a file name cannot contain spaces.
      return reader.ReadWord("screenshot needs a file name", command.text);
    case ScriptVerb::Quit:
      return {};
  }
  return {};
}
}  // namespace

Parsed<InputScript> ParseScript(std::string_view text, std::string_view fileName) {
  InputScript script{std::string(fileName), {}};
  // The time as it was written, so that the error below quotes the file's own spelling and not a
  // reformatted number.
  std::string_view previousTimeWord;
  int lineNumber = 0;
  while (!text.empty()) {
    // Counted before blank and comment lines are skipped, so reported numbers match the file.
    ++lineNumber;
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack a newline. Without the test for npos, end + 1 would wrap to 0,
    // nothing would be removed and the loop would never end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

    std::vector<std::string_view> words = SplitWords(line);
    // A '#' starts a comment only at the front of a line; after a command it is an unexpected word
    // and an error.
    if (words.empty() || words.front().starts_with('#')) continue;

    auto fail = [&](const std::string& error) {
      return Parsed<InputScript>{std::nullopt, script.fileName + ":" + std::to_string(lineNumber) + ": " + error};
    };
    LineReader reader(std::move(words));
    ScriptCommand command;
    command.line = lineNumber;

    std::string_view atWord = reader.Take();
    if (atWord != "at") return fail("expected 'at T COMMAND', got " + Quoted(atWord));
    if (reader.AtEnd()) return fail("'at' needs a time in seconds");
    std::string_view timeWord = reader.Take();
    std::optional<double> time = ParseSeconds(timeWord);
    if (!time) return fail("time needs a number of seconds, got " + Quoted(timeWord));
    // Equal times are allowed and keep their order in the file: 2.0 may follow 2.0, but 1.5 may
    // not. The commands are therefore sorted by time without a sort.
    if (!script.commands.empty() && *time < script.commands.back().time)
      return fail("time " + std::string(timeWord) + " is earlier than the " + std::string(previousTimeWord) +
                  " on line " + std::to_string(script.commands.back().line));
    command.time = *time;
    if (reader.AtEnd()) return fail("missing command after 'at " + std::string(timeWord) + "'");

    if (std::string error = ReadCommand(reader, command); !error.empty()) return fail(error);
    // Catches surplus arguments: "tap 10 20 30" fails on '30' rather than dropping it.
    if (!reader.AtEnd()) return fail("unexpected " + Quoted(reader.Peek()) + " at the end of the line");

    previousTimeWord = timeWord;
    // Reached only after every check, so the script holds complete commands only.
    script.commands.push_back(std::move(command));
  }
  // Text with no commands at all is no error and gives an empty script.
  return {std::move(script), {}};
}
