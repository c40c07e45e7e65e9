#pragma once
// Where the game keeps its files under the user's home, by the XDG base directory rules:
// a variable such as XDG_DATA_HOME or XDG_CACHE_HOME names the place, and a relative value
// is ignored as those rules say.

#include <filesystem>

/// $HOME, else the home folder of the password database; empty when neither is known.
std::filesystem::path HomeFolder();

/// $`variable`/merge-arena when it holds an absolute path, else ~/`fallback`/merge-arena.
std::filesystem::path UserFolder(const char* variable, const std::filesystem::path& fallback);
