#include "engine/core/Log.h"

#include <cstdio>
#include <iostream>

namespace mc {

namespace {
struct LogState {
  std::vector<std::string> lines;
  std::FILE* file = nullptr;
  bool echo = true;
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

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
  const char* prefix =
      level == Level::Info ? "" : (level == Level::Warning ? "warning: " : "error: ");
  std::string text = std::string(prefix) + std::string(line);
  s.lines.push_back(text);
  if (s.echo) std::cerr << text << '\n';
  if (s.file) {
    std::fputs(text.c_str(), s.file);
    std::fputc('\n', s.file);
    std::fflush(s.file);
  }
}

void Log::OpenFile(const std::filesystem::path& path) {
  auto& s = State();
  CloseFile();
  s.file = std::fopen(path.c_str(), "a");
  if (!s.file) Warning("cannot open the log file " + path.string());
}

void Log::CloseFile() {
  auto& s = State();
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

void Log::SetEchoToStderr(bool echo) {
  State().echo = echo;
}

const std::vector<std::string>& Log::lines() {
  return State().lines;
}

bool Log::Contains(std::string_view text) {
  for (auto& l : State().lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

void Log::ClearMemory() {
  State().lines.clear();
}

}  // namespace mc
