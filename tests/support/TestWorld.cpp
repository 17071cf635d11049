#include "tests/support/TestWorld.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace mc::test {

TempDir::TempDir() {
  // mkdtemp makes a folder no other test process has, even where every process has the same
  // pid (the web build's tests run under node).
  std::string pattern = (std::filesystem::temp_directory_path() / "mechcity-test-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a test folder " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace mc::test
