/*
 * Reads a whole file into a string, or returns a status and a short reason instead of throwing for
 * file errors. The kind and size are checked on the opened descriptor rather than the path, so the
 * checks and the reads concern the same file. The size is checked again while reading, because it
 * may change.
 */
#include "engine/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace mc {

namespace {
RegularFileRead Failed(RegularFileRead::Status status, std::string problem) {
  RegularFileRead r;
  r.status = status;
  r.problem = std::move(problem);
  return r;
}

std::string TooLargeText(std::size_t maxBytes) {
  return "larger than " + std::to_string(maxBytes) + " bytes";
}
}  // namespace

RegularFileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes) {
  using Status = RegularFileRead::Status;
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Copied at once, since later library calls may overwrite errno.
    int err = errno;
    if (err == ENOENT || err == ENOTDIR) return Failed(Status::Missing, "no such file");
    return Failed(Status::Unreadable, std::strerror(err));
  }
  // Closes the descriptor on every return path below.
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};

  struct stat info {};
  if (::fstat(fd, &info) != 0) return Failed(Status::Unreadable, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) {
    const char* kind = S_ISDIR(info.st_mode)                            ? "a folder"
                       : S_ISFIFO(info.st_mode)                         ? "a pipe"
                       : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                                                                        : "not a regular file";
    return Failed(Status::NotRegular, kind);
  }
  // Rejecting by reported size first avoids allocating a buffer for a huge file.
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > maxBytes)
    return Failed(Status::TooLarge, TooLargeText(maxBytes));

  RegularFileRead r;
  r.text.resize(static_cast<std::size_t>(info.st_size));
  std::size_t got = 0;
  // The file may grow while it is read: one byte past the cap is enough to know.
  for (;;) {
    if (got == r.text.size()) {
      if (r.text.size() > maxBytes) return Failed(Status::TooLarge, TooLargeText(maxBytes));
      // With a cap of 100 and a 100-byte file the buffer grows to 101, and the next read returns 0
      // and ends the loop. If byte 101 arrives, the check above reports TooLarge.
      r.text.resize(std::min(maxBytes + 1, r.text.size() + 4096));
    }
    ssize_t n = ::read(fd, r.text.data() + got, r.text.size() - got);
    if (n < 0) {
      // A signal interrupted the read before data came, so it is tried again.
      if (errno == EINTR) continue;
      return Failed(Status::Unreadable, std::strerror(errno));
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > maxBytes) return Failed(Status::TooLarge, TooLargeText(maxBytes));
  r.text.resize(got);
  r.status = Status::Ok;
  return r;
}

}  // namespace mc
