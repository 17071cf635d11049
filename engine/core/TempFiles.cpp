/*
 * Names temporaries after the process that writes them and later uses that name to decide which
 * are leftovers. TempPathFor puts the process id at the end, WriterOf reads it back, and
 * RemoveStaleTempFiles deletes a file once its writer is gone or the file is old. The two name
 * formats must stay in step, or leftovers are no longer recognised.
 */
#include "engine/core/TempFiles.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

namespace mc {

namespace fs = std::filesystem;

fs::path TempPathFor(const fs::path& file) {
  fs::path tmp = file;
  tmp += ".tmp" + std::to_string(::getpid());
  return tmp;
}

namespace {
// The writer's id in "NAME.tmpPID", or 0 when the name is not one of ours.
pid_t WriterOf(const std::string& name) {
  // The last ".tmp" counts, and something must stand before it.
  const std::size_t at = name.rfind(".tmp");
  if (at == std::string::npos || at == 0) return 0;
  const std::string digits = name.substr(at + 4);
  // Nine digits at most keep the number within a 32-bit id, and a leading zero is refused because
  // to_string does not write one: "a.tmp4711" gives 4711, "a.tmp007" gives 0.
  if (digits.empty() || digits.size() > 9 || digits[0] == '0') return 0;
  for (char c : digits)
    if (c < '0' || c > '9') return 0;
  return static_cast<pid_t>(std::stol(digits));
}

// Signal 0 sends nothing and just checks that the process exists. A refusal for lack of permission
// means it does exist, so only ESRCH counts as gone.
bool ProcessIsGone(pid_t pid) {
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}
}  // namespace

int RemoveStaleTempFiles(const fs::path& folder) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return 0;
  const auto dayAgo = fs::file_time_type::clock::now() - std::chrono::hours(24);
  int removed = 0;
  for (const fs::directory_entry& entry : it) {
    const pid_t writer = WriterOf(entry.path().filename().string());
    if (writer == 0 || writer == ::getpid() || !entry.is_regular_file(ec)) continue;
    const auto written = entry.last_write_time(ec);
    // A file whose age cannot be read is kept.
    if (ec || !(ProcessIsGone(writer) || written < dayAgo)) continue;
    if (fs::remove(entry.path(), ec)) ++removed;
  }
  return removed;
}

}  // namespace mc
