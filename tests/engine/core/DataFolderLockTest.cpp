// One run per data folder, tried with real processes: the lock is the kernel's, so it holds
// across processes and goes with the process that held it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "engine/core/DataFolderLock.h"
#include "engine/core/TempFiles.h"
#include "tests/support/TestWorld.h"

using namespace mc;
namespace fs = std::filesystem;

namespace {
// A child process that takes the lock of `folder`, says so through a pipe, and waits to be
// killed. Its id, once it holds the lock.
pid_t ChildHoldingTheLock(const fs::path& folder) {
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  pid_t child = ::fork();
  if (child == 0) {
    ::close(ready[0]);
    DataFolderLock lock;
    std::string problem;
    char held = lock.Acquire(folder, "game.lock", problem) == DataFolderLock::Result::Held;
    if (::write(ready[1], &held, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char held = 0;
  const bool told = ::read(ready[0], &held, 1) == 1;
  ::close(ready[0]);
  if (!told || !held) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return -1;
  }
  return child;
}

// The id of a process that has ended.
pid_t EndedProcess() {
  pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return child;
}
}  // namespace

TEST(DataFolderLock, ASecondProcessIsKeptOutUntilTheFirstDies) {
  test::TempDir dir;
  pid_t first = ChildHoldingTheLock(dir.path());
  ASSERT_GT(first, 0);

  std::string problem;
  {
    DataFolderLock second;
    EXPECT_EQ(second.Acquire(dir.path(), "game.lock", problem), DataFolderLock::Result::Busy);
    EXPECT_FALSE(second.held());
  }
  // Another folder is another game's.
  test::TempDir other;
  {
    DataFolderLock elsewhere;
    EXPECT_EQ(elsewhere.Acquire(other.path(), "game.lock", problem), DataFolderLock::Result::Held);
  }

  // Killed, the holder leaves its lock file behind, and it no longer keeps anyone out.
  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  ASSERT_TRUE(fs::exists(dir.path() / "game.lock"));
  DataFolderLock next;
  EXPECT_EQ(next.Acquire(dir.path(), "game.lock", problem), DataFolderLock::Result::Held);
  EXPECT_TRUE(next.held());
}

TEST(DataFolderLock, ReleasedWhenTheHolderIsDestroyed) {
  test::TempDir dir;
  std::string problem;
  {
    DataFolderLock lock;
    ASSERT_EQ(lock.Acquire(dir.path(), "game.lock", problem), DataFolderLock::Result::Held);
    // Even within one process a second holder is kept out: each open is its own lock.
    DataFolderLock again;
    EXPECT_EQ(again.Acquire(dir.path(), "game.lock", problem), DataFolderLock::Result::Busy);
  }
  DataFolderLock after;
  EXPECT_EQ(after.Acquire(dir.path(), "game.lock", problem), DataFolderLock::Result::Held);
}

TEST(DataFolderLock, AFolderThatCannotHoldALockSaysWhy) {
  test::TempDir dir;
  std::string problem;
  DataFolderLock lock;
  EXPECT_EQ(lock.Acquire(dir.path() / "missing", "game.lock", problem),
            DataFolderLock::Result::Unsupported);
  EXPECT_NE(problem.find("game.lock"), std::string::npos) << problem;
  EXPECT_FALSE(lock.held());
}

TEST(TempFiles, EachProcessWritesItsOwnTemporary) {
  const fs::path mine = TempPathFor("/x/settings.json");
  EXPECT_EQ(mine, fs::path("/x/settings.json.tmp" + std::to_string(::getpid())));
  pid_t other = ::fork();
  if (other == 0) ::_exit(TempPathFor("/x/settings.json") == mine ? 1 : 0);
  int status = 0;
  ::waitpid(other, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST(TempFiles, OnlyTheTemporariesOfEndedOrLongGoneWritersAreRemoved) {
  test::TempDir dir;
  auto make = [&](const std::string& name) {
    std::ofstream(dir.path() / name) << "x";
    return dir.path() / name;
  };
  const std::string dead = std::to_string(EndedProcess());
  const std::string live = std::to_string(::getppid());
  const fs::path killedWrite = make("settings.json.tmp" + dead);
  const fs::path killedMesh = make("00ab.navmesh.tmp" + dead);
  const fs::path own = make("settings.json.tmp" + std::to_string(::getpid()));
  const fs::path running = make("00ab.navmesh.tmp" + live);
  const fs::path oldRunning = make("00cd.navmesh.tmp" + live);
  fs::last_write_time(oldRunning, fs::file_time_type::clock::now() - std::chrono::hours(25));
  const fs::path notOurs[] = {make("settings.json"), make("settings.json.tmp"),
                              make("notes.tmp0" + dead), make("a.tmp12x"), make(".tmp" + dead)};

  EXPECT_EQ(RemoveStaleTempFiles(dir.path()), 3);
  EXPECT_FALSE(fs::exists(killedWrite));
  EXPECT_FALSE(fs::exists(killedMesh));
  EXPECT_FALSE(fs::exists(oldRunning));
  EXPECT_TRUE(fs::exists(own));
  EXPECT_TRUE(fs::exists(running));
  for (const fs::path& p : notOurs) EXPECT_TRUE(fs::exists(p)) << p;
}
