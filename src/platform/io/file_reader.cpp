#include "platform/io/file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Closes the descriptor however the read ends.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

FileReadResult ReadRegularFile(const std::filesystem::path& path, const FileReadOptions& options) {
  FileReadResult result;
  // O_NONBLOCK so that opening a named pipe with no writer returns at once; it does not
  // change how a regular file reads.
  int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
  if (!options.followLinks) flags |= O_NOFOLLOW;
  Descriptor file{::open(path.c_str(), flags)};
  if (file.fd < 0) {
    result.missing = errno == ENOENT;
    result.error = errno == ELOOP ? "is a symbolic link" : std::strerror(errno);
    return result;
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) {
    result.error = std::strerror(errno);
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.error = S_ISDIR(info.st_mode) ? "is a folder" : "is not a regular file";
    return result;
  }
  if (static_cast<unsigned long long>(info.st_size) > options.maxBytes) {
    result.error = "is larger than " + std::to_string(options.maxBytes) + " bytes";
    return result;
  }
  std::string text;
  text.resize(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  // A file that grows while it is read is cut at the cap rather than followed.
  while (true) {
    if (done == text.size()) {
      if (text.size() >= options.maxBytes + 1) break;
      text.resize(std::min(options.maxBytes + 1, text.size() + 4096));
    }
    const ssize_t got = ::read(file.fd, text.data() + done, text.size() - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      result.error = std::strerror(errno);
      return result;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  if (done > options.maxBytes) {
    result.error = "is larger than " + std::to_string(options.maxBytes) + " bytes";
    return result;
  }
  text.resize(done);
  result.text = std::move(text);
  return result;
}
