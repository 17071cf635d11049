/*
 * Sends each log line to memory, to stderr while echo is on, and to a file while one is open. The
 * level methods all go through Write, which adds the prefix once, so the copies read the same.
 * State holds the lines, the stream and the echo switch for the whole process.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace mc {

namespace {
struct LogState {
  std::deque<std::string> lines;
  std::FILE* file = nullptr;
  bool echo = true;
};
// Built on first use, so a line logged while other static objects are being constructed finds it
// ready.
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

void Log::Debug(std::string_view line) {
  Write(Level::Debug, line);
}
void Log::Info(std::string_view line) {
  Write(Level::Info, line);
}
void Log::Warning(std::string_view line) {
  Write(Level::Warning, line);
}
void Log::Error(std::string_view line) {
  Write(Level::Error, line);
}

void Log::Write(Level level, std::string_view line) {
  auto& s = State();
  const char* prefix = level == Level::Debug     ? "debug: "
                       : level == Level::Info    ? ""
                       : level == Level::Warning ? "warning: "
                                                 : "error: ";
  std::string text = std::string(prefix) + std::string(line);
  s.lines.push_back(text);
  if (s.lines.size() > kMemoryLines) s.lines.pop_front();
  if (s.echo) std::cerr << text << '\n';
  if (s.file) {
    std::fputs(text.c_str(), s.file);
    std::fputc('\n', s.file);
    // Flushed after each line, so that a crash right after it does not lose it in the stream's
    // buffer.
    std::fflush(s.file);
  }
}

void Log::OpenFile(const std::filesystem::path& path) {
  auto& s = State();
  CloseFile();
  // Without blocking, and only a regular file: a pipe with no reader would hang the start.
  int fd =
      ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  // Why it cannot be: the system's reason (a read-only disk, no permission), or its kind.
  std::string why = fd < 0 ? std::strerror(errno) : "";
  struct stat info {};
  // (A pipe with no reader does not even open.)
  if (fd < 0 && ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    why = "it must be a regular file";
  // Asks about the opened descriptor, not the path, which may name something else by now.
  if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    why = "it must be a regular file";
    ::close(fd);
    fd = -1;
  }
  // The stream takes over the descriptor, so fclose in CloseFile closes both.
  if (fd >= 0) s.file = ::fdopen(fd, "a");
  if (!s.file) {
    if (fd >= 0) ::close(fd);
    if (why.empty()) why = std::strerror(errno);
    Warning("cannot open the log file " + path.string() + " (" + why + ")");
  }
}

void Log::CloseFile() {
  auto& s = State();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void Log::SetEchoToStderr(bool echo) {
  State().echo = echo;
}

const std::deque<std::string>& Log::lines() {
  return State().lines;
}

// Searches the stored text, prefix included: "warning: " finds any warning still in memory.
bool Log::Contains(std::string_view text) {
  for (auto& l : State().lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

void Log::ClearMemory() {
  State().lines.clear();
}

}  // namespace mc
