/*
 * Runs argument lists through ParseCommandLine and checks the options or the one-line error that
 * come out. Parse builds the argv each case needs; the good cases then test the options with a
 * small predicate, and the bad ones compare the entire message. The last test ties the usage text
 * to the parser, so that a listed option the parser does not know is caught. A new option belongs
 * in the defaults, the good and bad cases and the usage list alike.
 */
#include "app/run/command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// The first entry stands for the program name, which the parser must not read as an option. The
// pointers lead into args, which lives until ParseCommandLine has returned.
Parsed<CommandLineOptions> Parse(std::vector<std::string> args) {
  std::vector<const char*> argv{"merge-arena"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLineTest, NoArgumentsGivesTheDefaults) {
  Parsed<CommandLineOptions> parsed = Parse({});
  ASSERT_TRUE(parsed.value) << parsed.error;
  const CommandLineOptions& o = *parsed.value;
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.frames);
  EXPECT_FALSE(o.seconds);
  EXPECT_FALSE(o.dataDir);
  EXPECT_FALSE(o.contentDir);
  EXPECT_FALSE(o.seed);
  // The size has a real default, unlike the optional settings around it, which stay empty so the
  // caller can tell "not given" from a given value such as --frames 0.
  EXPECT_EQ(o.size, (CanvasSize{540, 960}));
  EXPECT_FALSE(o.screenshot);
  EXPECT_FALSE(o.now);
  EXPECT_FALSE(o.script);
  EXPECT_FALSE(o.stateOut);
  EXPECT_FALSE(o.exportSounds);
  EXPECT_FALSE(o.autoplay);
  EXPECT_FALSE(o.testKeys);
  EXPECT_FALSE(o.startScene);
  EXPECT_FALSE(o.fps);
  EXPECT_FALSE(o.help);
}

// A predicate rather than a whole expected object, so each case names just the fields it cares
// about.
struct GoodCase {
  std::vector<std::string> args;
  std::function<bool(const CommandLineOptions&)> holds;
};

TEST(CommandLineTest, AcceptsEveryOptionInBothForms) {
  using O = const CommandLineOptions&;
  // Values may follow as the next argument or after '='. The '=' form also takes a value that
  // starts with dashes, as in "--script=--odd name", which as a separate argument would look like
  // another option. The limits are covered too: the largest 64-bit seed, sides of 1 and 8192, and
  // 29 February in a leap year. When an option is given twice the last one wins, so 5 and then 7
  // frames gives 7.
  const std::vector<GoodCase> cases = {
      {{"--headless"}, [](O o) { return o.headless; }},
      {{"--frames", "120"}, [](O o) { return o.frames == 120; }},
      {{"--frames=120"}, [](O o) { return o.frames == 120; }},
      {{"--frames", "0"}, [](O o) { return o.frames == 0; }},
      {{"--seconds", "2.5"}, [](O o) { return o.seconds == 2.5; }},
      {{"--seconds=30"}, [](O o) { return o.seconds == 30.0; }},
      {{"--data-dir", "/tmp/arena data"}, [](O o) { return o.dataDir == "/tmp/arena data"; }},
      {{"--data-dir=/tmp/d"}, [](O o) { return o.dataDir == "/tmp/d"; }},
      {{"--content-dir", "content"}, [](O o) { return o.contentDir == "content"; }},
      {{"--seed", "42"}, [](O o) { return o.seed == 42u; }},
      {{"--seed=18446744073709551615"}, [](O o) { return o.seed == 18446744073709551615u; }},
      {{"--size", "1080x1920"}, [](O o) { return o.size == CanvasSize{1080, 1920}; }},
      {{"--size=1x8192"}, [](O o) { return o.size == CanvasSize{1, 8192}; }},
      {{"--screenshot", "out.png"}, [](O o) { return o.screenshot == "out.png"; }},
      {{"--now", "2026-12-23T12:00:00"},
       [](O o) { return o.now == DateTime(2026, 12, 23, 12, 0, 0) && o.now->Kind() == DateTimeKind::Local; }},
      {{"--now=2026-12-23 12:00:00"}, [](O o) { return o.now == DateTime(2026, 12, 23, 12, 0, 0); }},
      {{"--now=2028-02-29T23:59:59"}, [](O o) { return o.now == DateTime(2028, 2, 29, 23, 59, 59); }},
      {{"--script", "play.txt"}, [](O o) { return o.script == "play.txt"; }},
      {{"--script=--odd name"}, [](O o) { return o.script == "--odd name"; }},
      {{"--state-out=state.json"}, [](O o) { return o.stateOut == "state.json"; }},
      {{"--export-sounds", "sounds"}, [](O o) { return o.exportSounds == "sounds"; }},
      {{"--autoplay"}, [](O o) { return o.autoplay; }},
      {{"--test-keys"}, [](O o) { return o.testKeys; }},
      {{"--memory-log", "rss.txt"}, [](O o) { return o.memoryLog == "rss.txt"; }},
      {{"--help"}, [](O o) { return o.help; }},
      {{"--start-scene", "Privacy Policy"}, [](O o) { return o.startScene == "Privacy Policy"; }},
      {{"--start-scene=2"}, [](O o) { return o.startScene == "2"; }},
      {{"--fps"}, [](O o) { return o.fps; }},
      {{"--frames", "5", "--frames=7"}, [](O o) { return o.frames == 7; }},
      {{"--headless", "--frames", "600", "--seed=7", "--size", "270x480", "--script", "s.txt", "--state-out", "o.json"},
       [](O o) {
         // Also looks at two options that were not given, to see that the others did not set them.
         return o.headless && o.frames == 600 && o.seed == 7u && o.size == CanvasSize{270, 480} &&
                o.script == "s.txt" && o.stateOut == "o.json" && !o.seconds && !o.autoplay;
       }},
  };
  for (const GoodCase& c : cases) {
    // The arguments as typed, so that a failure names its case.
    std::string joined;
    for (const std::string& arg : c.args) joined += arg + " ";
    Parsed<CommandLineOptions> parsed = Parse(c.args);
    // Has to stop the test, because the predicate below dereferences the value.
    ASSERT_TRUE(parsed.value) << joined << "-> " << parsed.error;
    EXPECT_TRUE(parsed.error.empty()) << joined;
    EXPECT_TRUE(c.holds(*parsed.value)) << joined;
  }
}

// The arguments and the complete message expected, which names the option or the stray word at
// fault.
struct BadCase {
  std::vector<std::string> args;
  std::string error;
};

TEST(CommandLineTest, RejectsBadOptionsAndValuesWithOneLineNamingThem) {
  // A value that is missing gives the plain "needs" message, while an empty one after '=' adds
  // "got ''". A next argument beginning with two dashes is not taken as a value, so "--frames
  // --headless" counts as missing, but "-1" is taken and then refused as a number. An unknown
  // option is named without its '=' part. Numbers must use up the whole word and fit: twenty nines
  // exceed 64 bits. Dates follow the calendar, so 1900, divisible by 100 but not by 400, has no 29
  // February.
  const std::vector<BadCase> cases = {
      {{"--foo"}, "unknown option --foo"},
      {{"--foo=1"}, "unknown option --foo"},
      {{"-h"}, "unknown option -h"},
      {{"--Headless"}, "unknown option --Headless"},
      {{"--headless", "--bogus"}, "unknown option --bogus"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--frames", "10", "20"}, "unexpected argument '20'"},
      {{"--headless=1"}, "--headless takes no value"},
      {{"--help=me"}, "--help takes no value"},
      // missing values, at the end or swallowed by the next option
      {{"--frames"}, "--frames needs a whole number"},
      {{"--frames", "--headless"}, "--frames needs a whole number"},
      {{"--seconds"}, "--seconds needs a number of seconds"},
      {{"--data-dir"}, "--data-dir needs a folder"},
      {{"--script", "--headless"}, "--script needs a file name"},
      {{"--now"}, "--now needs a time like 2026-12-23T12:00:00"},
      {{"--size"}, "--size needs WxH (each side 1 to 8192)"},
      {{"--script="}, "--script needs a file name, got ''"},
      {{"--state-out="}, "--state-out needs a file name, got ''"},
      {{"--start-scene"}, "--start-scene needs a scene's name or build index"},
      {{"--start-scene="}, "--start-scene needs a scene's name or build index, got ''"},
      {{"--fps=1"}, "--fps takes no value"},
      // bad numbers
      {{"--frames", "x"}, "--frames needs a whole number, got 'x'"},
      {{"--frames=-1"}, "--frames needs a whole number, got '-1'"},
      {{"--frames=1.5"}, "--frames needs a whole number, got '1.5'"},
      {{"--frames=12abc"}, "--frames needs a whole number, got '12abc'"},
      {{"--frames="}, "--frames needs a whole number, got ''"},
      {{"--frames=99999999999999999999"}, "--frames needs a whole number, got '99999999999999999999'"},
      {{"--seconds", "-1"}, "--seconds needs a number of seconds, got '-1'"},
      {{"--seconds=nan"}, "--seconds needs a number of seconds, got 'nan'"},
      {{"--seconds=inf"}, "--seconds needs a number of seconds, got 'inf'"},
      {{"--seconds=1s"}, "--seconds needs a number of seconds, got '1s'"},
      {{"--seed=abc"}, "--seed needs a whole number, got 'abc'"},
      {{"--seed=-3"}, "--seed needs a whole number, got '-3'"},
      // bad sizes
      {{"--size", "10"}, "--size needs WxH (each side 1 to 8192), got '10'"},
      {{"--size=540x"}, "--size needs WxH (each side 1 to 8192), got '540x'"},
      {{"--size=0x960"}, "--size needs WxH (each side 1 to 8192), got '0x960'"},
      {{"--size=9000x960"}, "--size needs WxH (each side 1 to 8192), got '9000x960'"},
      {{"--size=540x960x2"}, "--size needs WxH (each side 1 to 8192), got '540x960x2'"},
      {{"--size=540X960"}, "--size needs WxH (each side 1 to 8192), got '540X960'"},
      {{"--size=-540x960"}, "--size needs WxH (each side 1 to 8192), got '-540x960'"},
      // bad times
      {{"--now", "2026-12-23"}, "--now needs a time like 2026-12-23T12:00:00, got '2026-12-23'"},
      {{"--now", "2026-12-23", "12:00:00"}, "--now needs a time like 2026-12-23T12:00:00, got '2026-12-23'"},
      {{"--now=2026-02-29T12:00:00"}, "--now needs a time like 2026-12-23T12:00:00, got '2026-02-29T12:00:00'"},
      {{"--now=1900-02-29T12:00:00"}, "--now needs a time like 2026-12-23T12:00:00, got '1900-02-29T12:00:00'"},
      {{"--now=2026-04-31T12:00:00"}, "--now needs a time like 2026-12-23T12:00:00, got '2026-04-31T12:00:00'"},
      {{"--now=2026-13-01T12:00:00"}, "--now needs a time like 2026-12-23T12:00:00, got '2026-13-01T12:00:00'"},
      {{"--now=2026-12-23T24:00:00"}, "--now needs a time like 2026-12-23T12:00:00, got '2026-12-23T24:00:00'"},
      {{"--now=2026-12-23T12:60:00"}, "--now needs a time like 2026-12-23T12:00:00, got '2026-12-23T12:60:00'"},
      {{"--now=0000-01-01T00:00:00"}, "--now needs a time like 2026-12-23T12:00:00, got '0000-01-01T00:00:00'"},
      {{"--now=2026-12-23T12:00:00Z"}, "--now needs a time like 2026-12-23T12:00:00, got '2026-12-23T12:00:00Z'"},
  };
  for (const BadCase& c : cases) {
    std::string joined;
    for (const std::string& arg : c.args) joined += arg + " ";
    Parsed<CommandLineOptions> parsed = Parse(c.args);
    // No options come back with an error, not even those read correctly before the bad one, as
    // with --headless ahead of --bogus.
    EXPECT_FALSE(parsed.value) << joined;
    EXPECT_EQ(parsed.error, c.error) << joined;
    // The expected texts hold no newline either; this check states the rule on its own, so a case
    // added with a two-line message still fails.
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << joined;
  }
}

TEST(CommandLineTest, UsageTextListsEveryOptionWithItsValue) {
  std::string usage = UsageText();
  // Each entry is the option with its value placeholder as the usage text prints it. A new option
  // has to be added here by hand, as the test cannot tell that one is absent from this list.
  for (const char* option : {"--headless", "--frames N", "--seconds S", "--data-dir DIR", "--content-dir DIR",
                             "--seed N", "--size WxH", "--screenshot FILE", "--now TIME", "--script FILE",
                             "--state-out FILE", "--export-sounds DIR", "--autoplay", "--test-keys",
                             "--start-scene NAME|INDEX", "--fps", "--memory-log FILE", "--help"}) {
    // The two spaces before and the one after make the match cover the full entry, so "--frames N"
    // is not found inside a longer word.
    EXPECT_NE(usage.find(std::string("  ") + option + " "), std::string::npos) << option;
    // Every option it lists is one the parser accepts.
    std::string name = std::string(option).substr(0, std::string(option).find(' '));
    // The bare name is enough: an option that wants a value, such as --frames, fails with its
    // "needs" message, which still shows that the parser knows it. For an option with no
    // placeholder, find returns npos and substr keeps the whole text.
    EXPECT_NE(Parse({name}).error, "unknown option " + name);
  }
  // Must agree with the size that NoArgumentsGivesTheDefaults expects; changing the default means
  // changing both tests and the usage text.
  EXPECT_NE(usage.find("default 540x960"), std::string::npos);
}
}  // namespace
