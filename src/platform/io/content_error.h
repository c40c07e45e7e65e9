#pragma once
// One problem found in a content file: which file, where in it (a JSON pointer such as
// "/sounds/Swing/layers/0/wave"), and what is wrong. Loaders collect these instead of
// throwing, so one start reports every problem at once.

#include <string>

struct ContentError {
  std::string file;
  std::string path;
  std::string problem;
};

/// "file: path: problem", the form shown to whoever edits the content; a problem with the
/// whole file (empty path) reads "file: problem".
inline std::string FormatContentError(const ContentError& error) {
  if (error.path.empty()) return error.file + ": " + error.problem;
  return error.file + ": " + error.path + ": " + error.problem;
}
