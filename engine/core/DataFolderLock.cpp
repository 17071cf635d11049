#include "engine/core/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace mc {

DataFolderLock::~DataFolderLock() {
  // Closing the descriptor releases the lock. The file stays: removing it would let a third run
  // lock a fresh file while a second still waits on the old one.
  if (fd_ >= 0) ::close(fd_);
}

DataFolderLock::Result DataFolderLock::Acquire(const std::filesystem::path& folder,
                                               const std::string& fileName, std::string& problem) {
  if (fd_ >= 0) return Result::Held;
  const std::filesystem::path file = folder / fileName;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
  if (fd < 0 && (errno == EROFS || errno == EACCES))
    fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY);
  if (fd < 0) {
    problem = file.string() + ": " + std::strerror(errno);
    return Result::Unsupported;
  }
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Result::Busy;
    problem = file.string() + ": " + std::strerror(err);
    return Result::Unsupported;
  }
  fd_ = fd;
  return Result::Held;
}

}  // namespace mc
