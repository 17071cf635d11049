#pragma once
// One game per data folder. Two runs saving to the same folder would write over each other's
// progress, so a run holds an advisory lock (flock) on a file in the folder for as long as it
// lives. The kernel drops the lock when the process ends however it ends, so the lock of a run
// that crashed or was killed never keeps the next one out.
#include <filesystem>
#include <string>

namespace mc {

class DataFolderLock {
 public:
  enum class Result {
    Held,         // this run owns the folder
    Busy,         // another live process holds it
    Unsupported,  // the folder cannot be locked (read-only, no locks on this file system)
  };

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock on `folder`/`fileName` without waiting. `problem` says why for Unsupported.
  Result Acquire(const std::filesystem::path& folder, const std::string& fileName,
                 std::string& problem);
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace mc
