/*
 * Reads the command line against one table, kOptions, which also supplies the usage text.
 * ParseCommandLine finds the rule for each argument, works out where its value stands and calls
 * the rule's apply, which converts and stores it. The first problem ends parsing with an error and
 * no options. A repeated option is applied again, so its last value wins.
 */
#include "app/run/command_line.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

namespace {
// Large enough for any screen, small enough that a typo cannot ask for gigabytes of canvas.
constexpr int kMaxCanvasSide = 8192;

std::optional<CanvasSize> ParseCanvasSize(std::string_view text) {
  // Splits at the first 'x': "540x960" gives 540 and 960.
  size_t cross = text.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  std::optional<std::uint64_t> width = ParseWholeNumber(text.substr(0, cross));
  std::optional<std::uint64_t> height = ParseWholeNumber(text.substr(cross + 1));
  // The range is checked on the 64-bit numbers, before they are narrowed to int.
  auto fits = [](std::optional<std::uint64_t> side) { return side && *side >= 1 && *side <= kMaxCanvasSide; };
  if (!fits(width) || !fits(height)) return std::nullopt;
  return CanvasSize{static_cast<int>(*width), static_cast<int>(*height)};
}

// One option: how it reads in the usage text, what its value must be, and how it lands
// in the options. `apply` returns false when the value is not what `need` describes.
struct OptionRule {
  // With its leading dashes, as it is compared with the typed text.
  std::string_view name;
  std::string_view argument;  // empty for a flag
  // Completes the error "NAME needs ...", so it reads as a noun phrase.
  std::string_view need;
  std::string_view help;
  // A plain function pointer: the table takes lambdas only if they capture nothing.
  bool (*apply)(CommandLineOptions& options, std::string_view value);
};

// Taking the field as a template parameter gives each flag its own function with the signature of
// `apply`; the value is ignored.
template <bool CommandLineOptions::*field>
bool SetFlag(CommandLineOptions& options, std::string_view) {
  options.*field = true;
  return true;
}

template <std::optional<std::filesystem::path> CommandLineOptions::*field>
bool SetPath(CommandLineOptions& options, std::string_view value) {
  // An empty value does get this far, for example from "--data-dir=".
  if (value.empty()) return false;
  options.*field = std::filesystem::path(value);
  return true;
}

// The size must match the rows: a row too many does not compile, a row too few leaves an empty
// rule with a null `apply` at the end. The usage text lists the options in this order.
const std::array<OptionRule, 18> kOptions{{
    {"--headless", "", "", "run without a window or audio device",
     SetFlag<&CommandLineOptions::headless>},
    {"--frames", "N", "a whole number", "stop after N frames",
     [](CommandLineOptions& o, std::string_view v) {
       std::optional<std::uint64_t> n = ParseWholeNumber(v);
       // Where long has 32 bits, 3000000000 is a whole number but is refused here instead of
       // wrapping in the cast.
       if (!n || *n > static_cast<std::uint64_t>(std::numeric_limits<long>::max())) return false;
       o.frames = static_cast<long>(*n);
       return true;
     }},
    {"--seconds", "S", "a number of seconds", "stop after S seconds of game time",
     [](CommandLineOptions& o, std::string_view v) { return (o.seconds = ParseSeconds(v)).has_value(); }},
    {"--data-dir", "DIR", "a folder", "keep saves, settings and the log in DIR",
     SetPath<&CommandLineOptions::dataDir>},
    {"--content-dir", "DIR", "a folder", "read the game content from DIR",
     SetPath<&CommandLineOptions::contentDir>},
    {"--seed", "N", "a whole number", "seed the random generator with N",
     [](CommandLineOptions& o, std::string_view v) { return (o.seed = ParseWholeNumber(v)).has_value(); }},
    {"--size", "WxH", "WxH (each side 1 to 8192)", "window or headless canvas size in pixels (default 540x960)",
     [](CommandLineOptions& o, std::string_view v) {
       std::optional<CanvasSize> size = ParseCanvasSize(v);
       // Stored only when it parsed, because `size` holds a plain value and not an optional.
       if (size) o.size = *size;
       return size.has_value();
     }},
    {"--screenshot", "FILE", "a file name", "write the last frame to FILE as PNG",
     SetPath<&CommandLineOptions::screenshot>},
    {"--now", "TIME", "a time like 2026-12-23T12:00:00", "local wall-clock time at start, like 2026-12-23T12:00:00",
     [](CommandLineOptions& o, std::string_view v) {
       return (o.now = DateTime::Parse(v, DateTimeKind::Local)).has_value();
     }},
    {"--script", "FILE", "a file name", "play timed input from FILE", SetPath<&CommandLineOptions::script>},
    {"--state-out", "FILE", "a file name", "write a JSON snapshot of the game to FILE at exit",
     SetPath<&CommandLineOptions::stateOut>},
    {"--export-sounds", "DIR", "a folder", "write the synthesised sounds to DIR",
     SetPath<&CommandLineOptions::exportSounds>},
    {"--autoplay", "", "", "let the game play itself",
     SetFlag<&CommandLineOptions::autoplay>},
    {"--test-keys", "", "", "let the test keys act: Space deals 5 damage to every battle character",
     SetFlag<&CommandLineOptions::testKeys>},
    {"--start-scene", "NAME|INDEX", "a scene's name or build index",
     "test aid: start in that scene instead of the loading scene (e.g. Main or 2)",
     [](CommandLineOptions& o, std::string_view v) {
       // Only emptiness is refused; whether such a scene exists is not checked while parsing.
       if (v.empty()) return false;
       o.startScene = std::string(v);
       return true;
     }},
    {"--fps", "", "", "show the frame rate in the top left corner", SetFlag<&CommandLineOptions::fps>},
    {"--memory-log", "FILE", "a file name", "write resident memory and heap to FILE each minute of play",
     SetPath<&CommandLineOptions::memoryLog>},
    {"--help", "", "", "show this text", SetFlag<&CommandLineOptions::help>},
}};

// Matches the full name only, so abbreviations are unknown options. The pointer leads into the
// constant table and stays valid.
const OptionRule* FindOption(std::string_view name) {
  for (const OptionRule& rule : kOptions)
    if (rule.name == name) return &rule;
  return nullptr;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }
}  // namespace

Parsed<CommandLineOptions> ParseCommandLine(int argc, const char* const* argv) {
  CommandLineOptions options;
  auto fail = [](std::string error) { return Parsed<CommandLineOptions>{std::nullopt, std::move(error)}; };
  // Starts at 1 because argv[0] is the program's name.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!arg.starts_with("-")) return fail("unexpected argument " + Quoted(arg));

    size_t equals = arg.find('=');
    // Without an '=', `equals` is npos and the whole argument is the name. The split is at the
    // first '=', so a value may contain further ones.
    std::string_view name = arg.substr(0, equals);
    const OptionRule* rule = FindOption(name);
    if (!rule) return fail("unknown option " + std::string(name));

    std::string_view value;
    if (rule->argument.empty()) {
      // Refuses "--fps=" too, although nothing follows the sign.
      if (equals != std::string_view::npos) return fail(std::string(name) + " takes no value");
    } else if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else {
      // A following option is a forgotten value, not a file called "--headless".
      if (i + 1 == argc || std::string_view(argv[i + 1]).starts_with("--"))
        return fail(std::string(name) + " needs " + std::string(rule->need));
      // Advancing `i` keeps the loop from reading the value as an option. Only a leading "--" is
      // turned away above, so "-5" reaches `apply`; a value that does start with "--" has to be
      // written as "--opt=--value".
      value = argv[++i];
    }
    if (!rule->apply(options, value))
      return fail(std::string(name) + " needs " + std::string(rule->need) + ", got " + Quoted(value));
  }
  return {std::move(options), {}};
}

std::string UsageText() {
  std::string text = "usage: merge-arena [options]\n";
  constexpr size_t kColumn = 24;
  for (const OptionRule& rule : kOptions) {
    std::string left = "  " + std::string(rule.name);
    if (!rule.argument.empty()) left += " " + std::string(rule.argument);
    // Pads to the help column but leaves at least one space: "  --frames N" has 12 characters and
    // grows to 24, while "  --start-scene NAME|INDEX" has 26 and grows to 27, which shifts its
    // help text right.
    left.resize(std::max(left.size() + 1, kColumn), ' ');
    text += left + std::string(rule.help) + "\n";
  }
  text += "Options take their value as \"--opt value\" or \"--opt=value\".\n";
  return text;
}
