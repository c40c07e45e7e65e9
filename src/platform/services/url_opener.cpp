/*
 * Checks a web address and hands it to a launcher, by default one that spawns a separate process.
 * Open runs IsWebAddress first, so what it passes on starts with an http or https scheme. A
 * refused address and a failed launch both end in a warning and false.
 */
#include "platform/services/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>

#include "platform/core/log.h"

extern char** environ;

namespace {
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
           return p == std::tolower(static_cast<unsigned char>(t));
         });
}
}  // namespace

bool UrlOpener::IsWebAddress(std::string_view url) {
  size_t rest = 0;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  if (url.size() == rest) return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    // Without the unsigned cast, UTF-8 bytes above 0x7f would be negative where char is signed and
    // count as control characters.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= ' ' || byte == 0x7f;
  });
}

bool UrlOpener::Open(std::string_view url) {
  const std::string address(url);
  if (!IsWebAddress(url)) {
    Log::Warning("Refused to open \"" + address + "\": only http and https addresses are opened");
    return false;
  }
  if (!launcher || !launcher({"xdg-open", address})) {
    Log::Warning("Could not start the browser for \"" + address + "\"");
    return false;
  }
  return true;
}

bool UrlOpener::SpawnDetached(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  // The spawn call finds the end of the list by this null pointer. The other entries borrow the
  // text of `arguments`, which outlives the call.
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return false;
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  // waitpid blocks until the child ends, so it gets its own thread, which holds a copy of `pid`
  // because this function returns at once.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}
