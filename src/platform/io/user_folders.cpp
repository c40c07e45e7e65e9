/*
 * Resolves folders by reading the environment on each call and keeps nothing between calls;
 * UserFolder turns to HomeFolder only when its variable is unset or not absolute.
 */
#include "platform/io/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace fs = std::filesystem;

fs::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
  return {};
}

fs::path UserFolder(const char* variable, const fs::path& fallback) {
  if (const char* value = std::getenv(variable); value && fs::path(value).is_absolute())
    return fs::path(value) / "merge-arena";
  return HomeFolder() / fallback / "merge-arena";
}
