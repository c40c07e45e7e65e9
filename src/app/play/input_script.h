#pragma once
// A timed input script, the text behind --script: one command a line,
//
//   at T tap P            at T press P         at T move P        at T release P
//   at T drag P1 P2 D     at T key NAME        at T screenshot FILE
//   at T quit
//
// T is seconds of unscaled time and never decreases down the file; D is the drag's
// length in seconds, above 0. A point P is "X Y" in reference units or "@NAME", the
// interface object of that name (a child path such as "TaskCard_0/Complete" is fine).
// Blank lines and lines starting with '#' are skipped.

#include <string>
#include <string_view>
#include <vector>

#include "app/run/parsed.h"
#include "platform/core/math.h"

enum class ScriptVerb { Tap, Press, Move, Release, Drag, Key, Screenshot, Quit };

/// A point as the script gives it: a fixed position, or an object to look up when played.
struct ScriptPoint {
  Vec2 position;           ///< reference units; used when objectName is empty
  std::string objectName;  ///< without the '@'
  bool IsNamed() const { return !objectName.empty(); }
};

struct ScriptCommand {
  int line = 0;     ///< 1-based line in the file, for errors found while playing
  double time = 0;  ///< unscaled seconds
  ScriptVerb verb = ScriptVerb::Quit;
  ScriptPoint point;      ///< tap, press, move, release; the start of a drag
  ScriptPoint dragEnd;    ///< drag only
  double dragSeconds = 0; ///< drag only, above 0
  std::string text;       ///< key name or screenshot file
};

struct InputScript {
  std::string fileName;  ///< as errors name it
  std::vector<ScriptCommand> commands;
};

/// Reads a whole script; the error names the file and line ("script.txt:3: unknown command 'jump'").
Parsed<InputScript> ParseScript(std::string_view text, std::string_view fileName);
