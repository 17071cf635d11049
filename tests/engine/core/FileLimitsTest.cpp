/*
 * Checks the limits placed on outside input: which files are read and up to what size, how deep
 * JSON may nest, and how much of a bad text is quoted. The file cases use real pipes, links and
 * folders in a temporary directory, while the JSON cases need only strings.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/core/JsonLimits.h"
#include "engine/core/RegularFile.h"
#include "tests/support/TestWorld.h"

using namespace mc;
namespace fs = std::filesystem;
using Status = RegularFileRead::Status;

TEST(RegularFile, ReadsOnlyRegularFilesUpToTheCap) {
  test::TempDir dir;
  auto at = [&](const char* name) { return dir.path() / name; };
  std::ofstream(at("ten")) << "0123456789";
  // A plain blocking open for reading would wait here for a writer, so a wrong read shows up as a
  // hang.
  ASSERT_EQ(mkfifo(at("pipe").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", at("zero"));
  fs::create_symlink(at("ten"), at("link"));
  fs::create_directory(at("folder"));
  struct Case {
    const char* name;
    std::size_t cap;
    Status status;
  };
  // "ten" holds 10 bytes, so cap 10 just fits and cap 9 refuses it. The target of a link decides:
  // the one to "ten" is read, the one to the device is not.
  const Case cases[] = {
      {"ten", 10, Status::Ok},
      {"ten", 9, Status::TooLarge},
      {"link", 10, Status::Ok},
      {"missing", 10, Status::Missing},
      {"pipe", 10, Status::NotRegular},
      {"zero", 10, Status::NotRegular},
      {"folder", 10, Status::NotRegular},
  };
  for (auto& c : cases) {
    RegularFileRead r = ReadRegularFile(at(c.name), c.cap);
    EXPECT_EQ(r.status, c.status) << c.name << " cap " << c.cap << ": " << r.problem;
    EXPECT_EQ(r.text, c.status == Status::Ok ? "0123456789" : "") << c.name;
    EXPECT_EQ(r.problem.empty(), c.status == Status::Ok) << c.name;
  }
}

TEST(JsonLimits, DepthCountsBracketsOutsideStringsOnly) {
  struct Case {
    const char* text;
    int depth;
  };
  // In the third text the open brackets run { [ { [, which gives 4. In the last, four closers
  // leave the count at 0 and two openers raise it to 2.
  const Case cases[] = {
      {"1", 0},
      {"{}", 1},
      {R"({"a": [1, {"b": []}]})", 4},
      {R"(["[[[[", "{{{"])", 1},
      {R"(["\"[[[", "\\", [2]])", 2},
      {"]]]][[", 2},  // never below zero
  };
  for (auto& c : cases) EXPECT_EQ(JsonNestingDepth(c.text), c.depth) << c.text;
}

TEST(JsonLimits, ParsesUpToTheDepthCapAndQuotesOnlyAnExcerpt) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  std::string problem;
  EXPECT_TRUE(ParseJsonWithLimits(nested(kMaxJsonDepth), problem)) << problem;
  EXPECT_FALSE(ParseJsonWithLimits(nested(kMaxJsonDepth + 1), problem));
  EXPECT_NE(problem.find("nested deeper than"), std::string::npos) << problem;
  // A million levels: refused before anything walks it.
  EXPECT_FALSE(ParseJsonWithLimits(nested(1000000), problem));

  // A raw control character inside a string is invalid JSON, and it sits behind 100000 characters
  // that the message must not repeat.
  std::string longBad = "[\"" + std::string(100000, 'x') + "\x01\"]";
  EXPECT_FALSE(ParseJsonWithLimits(longBad, problem));
  EXPECT_LT(problem.size(), 200u) << problem;
  EXPECT_EQ(problem.find('\x01'), std::string::npos);
}

TEST(JsonLimits, ExcerptCutsLongTextAndHidesControlCharacters) {
  EXPECT_EQ(Excerpt("short"), "short");
  EXPECT_EQ(Excerpt(std::string(60, 'a')), std::string(60, 'a'));
  // 57 characters and three dots make 60, the longest text that is kept whole.
  EXPECT_EQ(Excerpt(std::string(61, 'a')), std::string(57, 'a') + "...");
  EXPECT_EQ(Excerpt("a\nb\x1b"), "a?b?");
}
