#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

using namespace mc;

// A fault that logs every frame for hours must not grow the memory without end.
TEST(Log, MemoryKeepsTheMostRecentLinesOnly) {
  Log::SetEchoToStderr(false);
  Log::ClearMemory();
  for (std::size_t i = 0; i < Log::kMemoryLines; ++i) Log::Info("line " + std::to_string(i));
  EXPECT_EQ(Log::lines().size(), Log::kMemoryLines);
  EXPECT_EQ(Log::lines().front(), "line 0") << "nothing dropped while within the bound";
  for (int i = 0; i < 100000; ++i) Log::Warning("same warning " + std::to_string(i));
  EXPECT_EQ(Log::lines().size(), Log::kMemoryLines);
  EXPECT_EQ(Log::lines().back(), "warning: same warning 99999");
  EXPECT_TRUE(Log::Contains("same warning 99999"));
  EXPECT_FALSE(Log::Contains("line 0"));
  Log::ClearMemory();
}

// The log file sits in the player's data folder: only a regular file there is written to (a pipe
// with no reader would block the start for ever).
TEST(Log, FileIsOnlyARegularFile) {
  Log::SetEchoToStderr(false);
  test::TempDir dir;
  ASSERT_EQ(mkfifo((dir.path() / "pipe.log").c_str(), 0600), 0);
  Log::ClearMemory();
  Log::OpenFile(dir.path() / "pipe.log");
  Log::Info("after the pipe");
  Log::CloseFile();
  EXPECT_TRUE(Log::Contains("cannot open the log file")) << "one warning, and the game goes on";
  EXPECT_TRUE(Log::Contains("pipe.log (it must be a regular file)"));
  // A file that cannot be made at all says the system's reason, not a wrong one.
  std::ofstream(dir.path() / "plain") << "x";
  Log::ClearMemory();
  Log::OpenFile(dir.path() / "plain" / "game.log");
  EXPECT_TRUE(Log::Contains("game.log (Not a directory)"));
  EXPECT_FALSE(Log::Contains("regular file"));

  Log::OpenFile(dir.path() / "game.log");
  Log::Info("a line for the file");
  Log::CloseFile();
  std::ifstream in(dir.path() / "game.log");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "a line for the file\n");
  Log::ClearMemory();
}

// Every level keeps its lines in the file, marked so that a reader can tell a developer's trace
// from a notice and a fault; a plain notice carries no mark.
TEST(Log, EachLevelIsKeptAndMarked) {
  Log::SetEchoToStderr(false);
  test::TempDir dir;
  Log::ClearMemory();
  Log::OpenFile(dir.path() / "game.log");
  Log::Debug("In SetSTart");
  Log::Info("level 1 loaded");
  Log::Warning("no sound device");
  Log::Error("no renderer");
  Log::CloseFile();
  std::ifstream in(dir.path() / "game.log");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text,
            "debug: In SetSTart\nlevel 1 loaded\nwarning: no sound device\nerror: no renderer\n");
  EXPECT_EQ(Log::lines().front(), "debug: In SetSTart");
  Log::ClearMemory();
}
