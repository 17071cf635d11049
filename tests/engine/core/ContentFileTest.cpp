/*
 * Checks that content files are read strictly: a number that doesn't fit, or a file that can't be
 * used, must end in a ContentError that names the place. ReadValue puts a piece of JSON into a
 * temporary file, loads it and passes the node "v" to a reader. ErrorOf turns the exception into
 * text, with an empty string meaning that nothing was thrown. The tables then look for fragments
 * of that text, and the one for hostile files also limits its length.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "engine/core/ContentFile.h"
#include "tests/support/TestWorld.h"

using namespace mc;
namespace fs = std::filesystem;

namespace {
// Catches ContentError only; another exception type passes through and fails the test.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

// Loads {"v": <text>} from a file and reads "v" with `read`.
std::string ReadValue(const std::string& text,
                      const std::function<void(const ContentNode&)>& read) {
  test::TempDir dir;
  fs::path file = dir.path() / "c.json";
  std::ofstream(file) << "{\"v\": " << text << "}";
  // Load fills this with the parsed document. It is declared outside the callback so that it
  // outlives the nodes being read.
  nlohmann::json storage;
  return ErrorOf([&] { read(ContentNode::Load(file, storage)["v"]); });
}
}  // namespace

// A number must fit what it is read as: a price of 4294967296 must not become 0, a size of 1e300
// must not become infinity.
TEST(ContentFile, NumbersMustFitTheirType) {
  struct Case {
    const char* text;
    bool asInt;
    const char* error;  // empty: accepted
  };
  // Both ends of the int range pass. 18446744073709551615 is 2^64 - 1, which would turn into -1 if
  // cut to 32 bits. The largest float is about 3.4028e38, so 3.4e38 still fits and 1e39 does not.
  const Case cases[] = {
      {"2147483647", true, ""},
      {"-2147483648", true, ""},
      {"4294967296", true, "v: expected a whole number from -2147483648 to 2147483647"},
      {"-2147483649", true, "v: expected a whole number from"},
      {"18446744073709551615", true, "v: expected a whole number from"},
      {"1.5", true, "v: expected a whole number"},
      {"3.4e38", false, ""},
      {"-3.4e38", false, ""},
      {"1e300", false, "v: expected a number of at most 3.4e38"},
      {"-1e39", false, "v: expected a number of at most 3.4e38"},
      {"\"7\"", false, "v: expected a number"},
  };
  for (auto& c : cases) {
    // An accepted integer is printed back and must equal its source text, which would expose a
    // wrapped value.
    std::string error = ReadValue(c.text, [&](const ContentNode& n) {
      if (c.asInt)
        EXPECT_EQ(std::to_string(n.Int()), c.text);
      else
        n.Float();
    });
    if (*c.error)
      EXPECT_NE(error.find(c.error), std::string::npos) << c.text << ": " << error;
    else
      EXPECT_EQ(error, "") << c.text;
  }
  // The error names the part at fault by its index, counted from 0.
  EXPECT_NE(
      ReadValue("[0, 1e300, 0]", [](const ContentNode& n) { n.Vec3(); }).find("v[1]: expected"),
      std::string::npos);
}

TEST(ContentFile, RangesAreCheckedOnBothSides) {
  struct Case {
    const char* text;
    bool ok;
  };
  // Both ends belong to the range. 0.1f is slightly more than the double 0.1, so the first case
  // would fail if the value were compared as a double with that bound.
  const Case floats[] = {
      {"0.1", true}, {"10", true}, {"0.09", false}, {"10.01", false}, {"-1", false}};
  for (auto& c : floats) {
    std::string error = ReadValue(c.text, [](const ContentNode& n) { n.Float(0.1f, 10.f); });
    EXPECT_EQ(error.empty(), c.ok) << c.text << ": " << error;
    if (!c.ok) {
      EXPECT_NE(error.find("v: expected a number from 0.1 to 10"), std::string::npos) << error;
    }
  }
  const Case ints[] = {{"0", true}, {"1000", true}, {"-1", false}, {"1001", false}};
  for (auto& c : ints) {
    std::string error = ReadValue(c.text, [](const ContentNode& n) { n.Int(0, 1000); });
    EXPECT_EQ(error.empty(), c.ok) << c.text << ": " << error;
  }
  // The range applies to each part. When one is outside, the message describes the whole vector as
  // v, not the single part.
  EXPECT_EQ(ReadValue("[-5, 0, 5]", [](const ContentNode& n) { n.Vec3(-5.f, 5.f); }), "");
  EXPECT_NE(ReadValue("[-5, 0, 5.5]", [](const ContentNode& n) { n.Vec3(-5.f, 5.f); })
                .find("v: expected [x, y, z] with each part from -5 to 5"),
            std::string::npos);
}

// A damaged or hostile file stops with one short line; it never hangs, crashes or floods.
TEST(ContentFile, HostileFilesGiveOneShortLine) {
  test::TempDir dir;
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* error;
  };
  const Case cases[] = {
      {"deep.json",
       [](const fs::path& p) {
         // The nesting has no object around it, so the depth limit must hold from the top of the
         // document.
         std::ofstream(p) << std::string(200000, '[') << std::string(200000, ']');
       },
       "nested deeper than 64 levels"},
      {"pipe.json", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
       "cannot be read (a pipe)"},
      {"zero.json", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "cannot be read (a device)"},
      {"huge.json",
       [](const fs::path& p) {
         std::ofstream(p) << "{";
         fs::resize_file(p, 1ull << 30);
       },
       "cannot be read (larger than"},
      {"token.json",
       [](const fs::path& p) {
         // One bad word of 1 MiB: a parser error that quotes it in full would break the length
         // limit below.
         std::ofstream(p) << "{\"a\": tru" << std::string(1 << 20, 'e') << "}";
       },
       "not valid JSON"},
      {"missing.json", [](const fs::path&) {}, "cannot be read (no such file)"},
  };
  for (auto& c : cases) {
    fs::path file = dir.path() / c.name;
    c.make(file);
    nlohmann::json storage;
    // If the file were accepted, error would be empty and the prefix check would fail.
    std::string error = ErrorOf([&] { ContentNode::Load(file, storage); });
    EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    EXPECT_LT(error.size(), file.string().size() + 220) << c.name;
  }
}
