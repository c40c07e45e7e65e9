/*
 * Turns script text into commands with ParseScript and checks both outcomes: the commands of a
 * good script and the message for a bad one. Good scripts go through ParseGood, after which the
 * tests read verbs, times, points and line numbers off the result. Bad ones call ParseScript
 * directly, because there the value must be absent and the error is compared as a whole string.
 * Line numbers count from 1 and include blank and comment lines, so a message points at the line
 * an editor shows.
 */
#include "app/play/input_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// A failed parse is reported with its message but does not end the test: EXPECT_TRUE carries on
// and an empty script stands in. Tests that index into the commands therefore assert their number
// first.
InputScript ParseGood(std::string_view text) {
  Parsed<InputScript> parsed = ParseScript(text, "script.txt");
  EXPECT_TRUE(parsed.value) << parsed.error;
  return parsed.value.value_or(InputScript{});
}

TEST(InputScriptTest, ReadsEveryCommand) {
  InputScript script = ParseGood(
      "at 0 tap 540 960\n"
      "at 0.5 press @Tile_2_3\n"
      "at 0.5 move -10 2000.25\n"
      "at 1 release @TaskCard_0/Complete\n"
      "at 1.25 drag @Tile_0_0 100 200 0.75\n"
      "at 2 key Space\n"
      "at 2 screenshot shots/board.png\n"
      "at 3 quit\n");
  EXPECT_EQ(script.fileName, "script.txt");
  ASSERT_EQ(script.commands.size(), 8u);
  const std::vector<ScriptCommand>& c = script.commands;

  EXPECT_EQ(c[0].verb, ScriptVerb::Tap);
  EXPECT_EQ(c[0].time, 0.0);
  EXPECT_FALSE(c[0].point.IsNamed());
  EXPECT_EQ(c[0].point.position, (Vec2{540, 960}));

  EXPECT_EQ(c[1].verb, ScriptVerb::Press);
  EXPECT_EQ(c[1].point.objectName, "Tile_2_3");

  EXPECT_EQ(c[2].verb, ScriptVerb::Move);
  // A coordinate may be negative, although a time may not. 2000.25 has an exact float value, so
  // plain equality holds here.
  EXPECT_EQ(c[2].point.position, (Vec2{-10, 2000.25f}));

  EXPECT_EQ(c[3].verb, ScriptVerb::Release);
  EXPECT_EQ(c[3].point.objectName, "TaskCard_0/Complete");

  EXPECT_EQ(c[4].verb, ScriptVerb::Drag);
  EXPECT_EQ(c[4].time, 1.25);
  EXPECT_EQ(c[4].point.objectName, "Tile_0_0");
  EXPECT_FALSE(c[4].dragEnd.IsNamed());
  EXPECT_EQ(c[4].dragEnd.position, (Vec2{100, 200}));
  EXPECT_EQ(c[4].dragSeconds, 0.75);

  EXPECT_EQ(c[5].verb, ScriptVerb::Key);
  EXPECT_EQ(c[5].text, "Space");
  EXPECT_EQ(c[6].verb, ScriptVerb::Screenshot);
  EXPECT_EQ(c[6].text, "shots/board.png");
  EXPECT_EQ(c[7].verb, ScriptVerb::Quit);
  EXPECT_EQ(c[7].time, 3.0);

  // The script has one command on each line and no gaps, so command i must carry line i + 1.
  for (size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i].line, static_cast<int>(i) + 1);
}

TEST(InputScriptTest, SkipsBlankAndCommentLinesButKeepsTheirNumbers) {
  InputScript script = ParseGood(
      "# open the board\r\n"
      "\r\n"
      "   \t\n"
      "  # indented comment\n"
      "\tat  1 \t tap   @PlayButton  \r\n"
      "#at 2 quit\n"
      "at 2 quit");  // no newline at the end
  ASSERT_EQ(script.commands.size(), 2u);
  EXPECT_EQ(script.commands[0].line, 5);
  EXPECT_EQ(script.commands[0].point.objectName, "PlayButton");
  EXPECT_EQ(script.commands[1].line, 7);
  EXPECT_EQ(script.commands[1].verb, ScriptVerb::Quit);
}

TEST(InputScriptTest, AnEmptyScriptHasNoCommands) {
  // An empty list alone would not prove success, since ParseGood also gives one after a failure;
  // its own check on the parse tells the two apart.
  EXPECT_TRUE(ParseGood("").commands.empty());
  EXPECT_TRUE(ParseGood("# nothing yet\n\n").commands.empty());
}

TEST(InputScriptTest, EqualTimesAreAllowed) {
  InputScript script = ParseGood("at 1 key A\nat 1 key B\nat 1 quit\n");
  EXPECT_EQ(script.commands.size(), 3u);
}

// One bad line, without its newline, and the complete message it must give.
struct BadScript {
  std::string text;
  std::string error;
};

TEST(InputScriptTest, RejectsABadLineNamingFileAndLine) {
  // Each bad line sits below a good one and a comment, so the number counts every line.
  const std::string head = "at 0 tap 1 1\n# then\n";
  // A message ends with "got" and the offending words when something was there, and without it
  // when the line just stopped. Points are read greedily from the left: in "drag @A 3" the name is
  // the whole start point, so the lone 3 is a failed end point. A '#' starts a comment only at the
  // head of a line, so "quit # done" has a stray word.
  const std::vector<BadScript> cases = {
      {"jump", "script.txt:3: expected 'at T COMMAND', got 'jump'"},
      {"tap 1 1", "script.txt:3: expected 'at T COMMAND', got 'tap'"},
      {"At 1 quit", "script.txt:3: expected 'at T COMMAND', got 'At'"},
      {"at", "script.txt:3: 'at' needs a time in seconds"},
      {"at soon tap 1 1", "script.txt:3: time needs a number of seconds, got 'soon'"},
      {"at -1 quit", "script.txt:3: time needs a number of seconds, got '-1'"},
      {"at nan quit", "script.txt:3: time needs a number of seconds, got 'nan'"},
      {"at 1s quit", "script.txt:3: time needs a number of seconds, got '1s'"},
      {"at 1", "script.txt:3: missing command after 'at 1'"},
      {"at 1 jump", "script.txt:3: unknown command 'jump'"},
      {"at 1 Tap 1 1", "script.txt:3: unknown command 'Tap'"},
      {"at 1 tap", "script.txt:3: tap needs a point (X Y or @NAME)"},
      {"at 1 press 10", "script.txt:3: press needs a point (X Y or @NAME), got '10'"},
      {"at 1 move ten 20", "script.txt:3: move needs a point (X Y or @NAME), got 'ten 20'"},
      {"at 1 release 10 inf", "script.txt:3: release needs a point (X Y or @NAME), got '10 inf'"},
      {"at 1 tap 1 2 3", "script.txt:3: unexpected '3' at the end of the line"},
      {"at 1 tap @", "script.txt:3: bad object name '@' (letters, digits, '_' and '/')"},
      {"at 1 tap @Play-Button", "script.txt:3: bad object name '@Play-Button' (letters, digits, '_' and '/')"},
      {"at 1 tap @TaskCard_0/", "script.txt:3: bad object name '@TaskCard_0/' (letters, digits, '_' and '/')"},
      {"at 1 tap @/Complete", "script.txt:3: bad object name '@/Complete' (letters, digits, '_' and '/')"},
      {"at 1 tap @A//B", "script.txt:3: bad object name '@A//B' (letters, digits, '_' and '/')"},
      {"at 1 tap @A @B", "script.txt:3: unexpected '@B' at the end of the line"},
      {"at 1 drag", "script.txt:3: drag needs a start point (X Y or @NAME)"},
      {"at 1 drag 1 2", "script.txt:3: drag needs an end point (X Y or @NAME)"},
      {"at 1 drag @A @B", "script.txt:3: drag needs a duration in seconds above 0"},
      {"at 1 drag @A 3", "script.txt:3: drag needs an end point (X Y or @NAME), got '3'"},
      {"at 1 drag @A @B 0", "script.txt:3: drag needs a duration in seconds above 0, got '0'"},
      {"at 1 drag @A @B -1", "script.txt:3: drag needs a duration in seconds above 0, got '-1'"},
      {"at 1 drag @A @B slow", "script.txt:3: drag needs a duration in seconds above 0, got 'slow'"},
      {"at 1 drag 1 2 3 4 5 6", "script.txt:3: unexpected '6' at the end of the line"},
      {"at 1 key", "script.txt:3: key needs a key name"},
      {"at 1 key C-x", "script.txt:3: key needs a key name (letters, digits, '_'), got 'C-x'"},
      {"at 1 key A B", "script.txt:3: unexpected 'B' at the end of the line"},
      {"at 1 screenshot", "script.txt:3: screenshot needs a file name"},
      {"at 1 quit now", "script.txt:3: unexpected 'now' at the end of the line"},
      {"at 1 quit # done", "script.txt:3: unexpected '#' at the end of the line"},
  };
  for (const BadScript& c : cases) {
    // The good line after the bad one must not rescue the script: one bad line leaves no value at
    // all.
    Parsed<InputScript> parsed = ParseScript(head + c.text + "\nat 9 quit\n", "script.txt");
    EXPECT_FALSE(parsed.value) << c.text;
    EXPECT_EQ(parsed.error, c.error) << c.text;
  }
}

TEST(InputScriptTest, RejectsATimeEarlierThanTheCommandBefore) {
  Parsed<InputScript> parsed = ParseScript("at 2 tap 1 1\n\nat 2.0 key A\nat 1.5 quit\n", "play/boot.txt");
  EXPECT_FALSE(parsed.value);
  EXPECT_EQ(parsed.error, "play/boot.txt:4: time 1.5 is earlier than the 2.0 on line 3");
}
}  // namespace
