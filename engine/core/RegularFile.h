#pragma once
// Reading a whole file that the game did not make itself (settings, content, caches, scripts)
// without trusting it: only a regular file is read (a pipe or a device could block or never
// end), and only up to a size cap.
#include <cstddef>
#include <filesystem>
#include <string>

namespace mc {

struct RegularFileRead {
  enum class Status {
    Ok,
    Missing,     // nothing at that path
    NotRegular,  // a folder, a pipe, a device, a socket
    TooLarge,    // more than the cap
    Unreadable,  // exists but cannot be opened or read (permissions, I/O error)
  };
  Status status = Status::Missing;
  std::string text;     // the contents when Ok
  std::string problem;  // a short reason otherwise, for messages ("Permission denied")
  bool ok() const { return status == Status::Ok; }
};

// Opens without blocking (a pipe with no writer returns at once), checks the kind and the size,
// then reads at most `maxBytes`.
RegularFileRead ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace mc
