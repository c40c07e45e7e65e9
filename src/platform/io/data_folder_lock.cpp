#include "platform/io/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

DataFolderLock::DataFolderLock(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / kFileName;
  // Not through a link, and not blocking on a pipe someone put in its place.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    error_ = "cannot open " + path.string() + ": " + (errno == ELOOP ? "is a symbolic link" : std::strerror(errno));
    return;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    error_ = "cannot open " + path.string() + ": is not a regular file";
    return;
  }
  int locked;
  do locked = ::flock(fd, LOCK_EX | LOCK_NB);
  while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const bool taken = errno == EWOULDBLOCK;
    ::close(fd);
    error_ = taken ? "data folder " + folder.string() + " is in use by another running game"
                   : "cannot lock " + path.string() + ": " + std::strerror(errno);
    return;
  }
  fd_ = fd;
}

DataFolderLock::~DataFolderLock() {
  // Closing the file lets go of the lock.
  if (fd_ >= 0) ::close(fd_);
}
