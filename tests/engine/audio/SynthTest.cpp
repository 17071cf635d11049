/*
 * Checks sound recipes from JSON text to finished samples. The first half calls Synthesize
 * directly on small recipes and measures the result or the error text. The rest goes through
 * ClipLibrary, with the shipped audio folder or with files written for the test. The library is
 * static, so a new run of the game is imitated inside one process by clearing it, naming a cache
 * folder and loading the recipes again, in that order. The cache tests alter the entry file
 * between two such runs and compare samples and file with those of the first.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <algorithm>
#include <cmath>

#include <fstream>
#include <functional>
#include <iterator>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/detail/ClipCacheFile.h"
#include "engine/audio/detail/Synth.h"
#include "tests/support/TestWorld.h"

using namespace mc;
using nlohmann::json;

namespace {

// Pitches are equal tempered from A4 = 440 Hz: C4 lies nine semitones lower, 440 * 2^(-9/12) =
// 261.626, and E2 lies 29 lower, 82.407. A#2 and Bb2 are the same key, so both spellings must
// agree.
TEST(Synth, NoteNames) {
  EXPECT_DOUBLE_EQ(detail::NoteFrequency("A4"), 440.0);
  EXPECT_NEAR(detail::NoteFrequency("C4"), 261.626, 1e-3);
  EXPECT_NEAR(detail::NoteFrequency("A#2"), detail::NoteFrequency("Bb2"), 1e-9);
  EXPECT_NEAR(detail::NoteFrequency("E2"), 82.407, 1e-3);
  // A name that cannot be read gives a negative frequency instead of an exception, so callers have
  // to test the sign. Refused here are a missing octave, a lower case letter, a second octave
  // digit, octave 9 and two accidentals at once.
  for (const char* bad : {"", "H4", "A", "A#", "a4", "C44", "C9", "C#b4"})
    EXPECT_LT(detail::NoteFrequency(bad), 0.0) << bad;
}

// An effect lasts its stated length, 0.5 s * 44100 = 22050 samples. Music lasts its beats,
// whatever its tracks hold: 8 beats at 120 per minute are 8 * 60 / 120 = 4 s. One sample per frame
// shows that the output is mono.
TEST(Synth, LengthComesFromTheRecipe) {
  auto fx = detail::Synthesize(
      json::parse(R"({"length": 0.5, "layers": [{"wave": "sine", "freq": 440}]})"), 44100, "t");
  EXPECT_EQ(fx.size(), 22050u);
  auto music = detail::Synthesize(
      json::parse(R"({"bpm": 120, "beats": 8, "tracks": [{"wave": "saw", "notes": "C4 . E4 ~"}]})"),
      44100, "t");
  EXPECT_EQ(music.size(), 4u * 44100u);
}

TEST(Synth, RepeatsAndHoldMakeSeparateBursts) {
  // Four beeps of 0.1 s in one second: loud inside each burst, silent between them.
  auto s = detail::Synthesize(json::parse(R"({"length": 1.0, "layers": [
      {"wave": "square", "freq": 800, "repeat": 0.25, "hold": 0.1, "attack": 0.001, "release": 0.005}]})"),
                              44100, "t");
  // Peak absolute sample between two times in seconds. The index is not checked against the
  // buffer, so the times must stay within the one second rendered; the latest used is 3 * 0.25 +
  // 0.24 = 0.99 s.
  auto level = [&](double from, double to) {
    double peak = 0.0;
    for (int i = static_cast<int>(from * 44100); i < static_cast<int>(to * 44100); ++i)
      peak = std::max(peak, static_cast<double>(std::abs(s[i])));
    return peak;
  };
  // The windows keep clear of the edges. A burst ends 0.1 + 0.005 = 0.105 s after its start, so
  // the stretch from 0.12 to 0.24 s must be silent, and the loud one from 0.02 to 0.09 s lies
  // inside the hold.
  for (int k = 0; k < 4; ++k) {
    EXPECT_GT(level(k * 0.25 + 0.02, k * 0.25 + 0.09), 0.5) << k;
    EXPECT_LT(level(k * 0.25 + 0.12, k * 0.25 + 0.24), 1e-6) << k;
  }
}

// At 60 bpm a beat is one second, so the clip is 2 s long: a rest, then an A4 that fills the
// second beat. Its 0.5 s release runs past the end. A looping clip mixes that tail into its first
// half second; one that ends drops it, and the opening rest stays exactly zero.
TEST(Synth, LoopingMusicCarriesItsTailToTheStart) {
  const char* recipe = R"({"bpm": 60, "beats": 2, "loop": %s, "tracks": [
      {"wave": "sine", "release": 0.5, "gate": 1.0, "step": 1, "notes": ". A4"}]})";
  char buf[512];
  // The recipe is used as the format string, so it may hold no percent sign other than the one for
  // the loop value.
  std::snprintf(buf, sizeof buf, recipe, "true");
  auto looped = detail::Synthesize(json::parse(buf), 8000, "t");
  std::snprintf(buf, sizeof buf, recipe, "false");
  auto ended = detail::Synthesize(json::parse(buf), 8000, "t");
  // Sample 400 at 8000 Hz is 0.05 s into the clip, well within the 0.5 s release.
  EXPECT_GT(std::abs(looped[400]), 0.01f);  // the release of the last note
  EXPECT_EQ(ended[400], 0.f);
}

// A recipe that must be refused and a fragment its error must contain. The fragment is searched
// for, not matched whole, so the rest of the wording may change.
struct BadRecipe {
  const char* recipe;
  const char* message;
};

class SynthRejects : public ::testing::TestWithParam<BadRecipe> {};

// The third argument of Synthesize is the label that has to open the message. Only runtime_error
// is caught: a table entry that is not valid JSON throws a parse error of another type and fails
// the test instead of passing for a refusal.
TEST_P(SynthRejects, WithOneLineNamingTheField) {
  try {
    detail::Synthesize(json::parse(GetParam().recipe), 8000, "effects.json: clips.boom");
    FAIL() << "accepted";
  } catch (const std::runtime_error& e) {
    std::string what = e.what();
    EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
    EXPECT_EQ(what.find('\n'), std::string::npos);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(what.rfind("effects.json: clips.boom", 0), 0u) << what;
  }
}

// Each recipe should break just the rule its message names, since another fault may be reported
// first. The last one repeats at exactly 0.005 s, which the repeat rule allows, and so reaches the
// total: 600 / 0.005 = 120000 notes of at least 60 s each, far over 7200 s. The music at 20 bpm
// would last 4096 * 3 = 12288 s.
INSTANTIATE_TEST_SUITE_P(
    Recipes, SynthRejects,
    ::testing::Values(
        BadRecipe{R"({"layers": [{"wave": "sine", "freq": 1}]})", "length: expected a number"},
        BadRecipe{R"({"length": 1})", "layers: expected a non-empty array"},
        BadRecipe{R"({"length": 1, "layers": [{"wave": "organ", "freq": 1}]})",
                  "layers[0]: wave: expected one of sine"},
        BadRecipe{R"({"length": 1, "layers": [{"wave": "sine"}]})", "freq: expected a number"},
        BadRecipe{R"({"length": 1, "layers": [{"wave": "sine", "freq": "high"}]})",
                  "freq: expected a number"},
        BadRecipe{R"({"length": 1, "layers": [{"wave": "sine", "freq": 99999}]})",
                  "freq: expected a number from 1 to 20000"},
        BadRecipe{R"({"length": 1, "layers": [{"wave": "sine", "freq": 9, "gian": 1}]})",
                  "gian: expected no such field here"},
        BadRecipe{
            R"({"length": 1, "layers": [{"wave": "sine", "freq": 9, "filter": {"type": "comb"}}]})",
            "filter: type: expected one of lowpass"},
        BadRecipe{R"({"bpm": 100, "beats": 4, "tracks": [{"wave": "sine", "notes": "C4 Q7"}]})",
                  "tracks[0]: notes: expected note names"},
        BadRecipe{
            R"({"bpm": 100, "beats": 4, "loop": 1, "tracks": [{"wave": "sine", "notes": "C4"}]})",
            "loop: expected true or false"},
        // Recipes that would render for hours or fill the memory.
        BadRecipe{R"({"length": 600, "layers": [{"wave": "sine", "freq": 9, "repeat": 1e-9}]})",
                  "repeat: expected 0 or at least 0.005 s between repeats"},
        BadRecipe{R"({"bpm": 20, "beats": 4096, "tracks": [{"wave": "sine", "notes": "C4"}]})",
                  "beats: expected at most 600 s of music at this bpm"},
        BadRecipe{R"({"length": 600, "layers": [{"wave": "sine", "freq": 9, "repeat": 0.005,
                      "release": 60}]})",
                  "recipe: expected at most 7200 s of notes in all"}));

// The clips the game ships, as the players will hear them.
class ShippedClips : public ::testing::Test {
 protected:
  // Clearing first gives each test a library holding only the shipped recipes, whatever ran before
  // it.
  void SetUp() override {
    ClipLibrary::Clear();
    ClipLibrary::Load(std::filesystem::path(MECHCITY_CONTENT_DIR) / "audio");
  }
  void TearDown() override { ClipLibrary::Clear(); }
};

TEST_F(ShippedClips, EveryRecipeRendersAudibleAndUnclipped) {
  auto names = ClipLibrary::Names();
  // Without a minimum count the loop below would pass on an empty library.
  EXPECT_GE(names.size(), 30u);
  for (const auto& name : names) {
    AudioClipPtr clip = ClipLibrary::Get(name);
    float peak = 0.f;
    for (float s : clip->samples()) peak = std::max(peak, std::abs(s));
    EXPECT_GT(clip->length(), 0.03f) << name;
    EXPECT_GT(peak, 0.2f) << name;
    // The ceiling for a peak is 0.95 of full scale; the small extra allows for float rounding.
    EXPECT_LE(peak, 0.95f + 1e-6f) << name;
  }
}

// Pointers are compared, not samples: each Get must hand out the same clip object, even after the
// same folder has been loaded a second time. An unknown name throws and gives no null or silent
// clip.
TEST_F(ShippedClips, AreSynthesisedOnceAndShared) {
  AudioClipPtr a = ClipLibrary::Get("click");
  EXPECT_EQ(a, ClipLibrary::Get("click"));
  ClipLibrary::Load(std::filesystem::path(MECHCITY_CONTENT_DIR) / "audio");  // again: no change
  EXPECT_EQ(a, ClipLibrary::Get("click"));
  EXPECT_THROW(ClipLibrary::Get("kazoo"), std::runtime_error);
}

// Hostile or damaged recipe files: one line naming the file, never a hang, a crash or a message
// that quotes megabytes.
TEST(ClipLibraryFiles, HostileFilesGiveOneShortLine) {
  test::TempDir dir;
  // Each case writes its own recipes.json at the path it is given; the error text is a fragment
  // the refusal must contain.
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* error;
  };
  const Case cases[] = {
      {"a number beyond any float",
       [](const std::filesystem::path& f) { std::ofstream(f) << R"({"clips": {"a": 4e55555}})"; },
       "not valid JSON"},
      {"deep nesting",
       [](const std::filesystem::path& f) {
         // 100000 brackets would overflow the stack of a parser that recurses without a limit, so
         // the depth must be refused before that.
         std::ofstream(f) << R"({"clips": {"a": )" << std::string(100000, '[')
                          << std::string(100000, ']') << "}}";
       },
       "nested deeper than 64 levels"},
      {"a pipe", [](const std::filesystem::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
       "cannot be read (a pipe)"},
      {"a huge file",
       [](const std::filesystem::path& f) {
         // The temporary stream closes at the end of this statement, so the brace is on disk
         // before the file is stretched to 1 GiB. The size has to be refused without reading the
         // contents.
         std::ofstream(f) << "{";
         std::filesystem::resize_file(f, 1ull << 30);
       },
       "cannot be read (larger than"},
      {"a huge clip name",
       [](const std::filesystem::path& f) {
         // The name is 1 MiB long and the fault is in its length field, so the message has to
         // shorten the name it quotes to stay within the limit checked below.
         std::ofstream(f) << R"({"clips": {")" << std::string(1 << 20, 'z')
                          << R"(": {"length": -1}}})";
       },
       "length: expected"},
  };
  for (auto& c : cases) {
    ClipLibrary::Clear();
    // The folder is made afresh for each case, so a pipe or huge file from the one before cannot
    // be what Load trips over.
    std::filesystem::remove_all(dir.path() / "audio");
    std::filesystem::create_directories(dir.path() / "audio");
    auto file = dir.path() / "audio" / "recipes.json";
    c.make(file);
    // Stays in place if Load does not throw, so the prefix check below fails and shows it.
    std::string error = "(accepted)";
    try {
      ClipLibrary::Load(dir.path() / "audio");
    } catch (const std::runtime_error& e) {
      error = e.what();
    }
    EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << c.what << ": " << error.substr(0, 200);
    EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error.substr(0, 200);
    // Allows 400 characters beyond the path, which itself varies with the temporary folder.
    EXPECT_LT(error.size(), file.string().size() + 400) << c.what;
  }
  ClipLibrary::Clear();
}

// A negative length is reported by Load itself, before any clip is asked for. Once the folder is
// gone, loading it must throw as well, not give an empty library.
TEST(ClipLibraryFiles, BadFileStopsLoadingWithTheFileNamed) {
  ClipLibrary::Clear();
  auto dir = std::filesystem::temp_directory_path() / "mechcity-audio-bad";
  std::filesystem::create_directories(dir);
  { std::ofstream(dir / "broken.json") << R"({"clips": {"zap": {"length": -1, "layers": []}}})"; }
  try {
    ClipLibrary::Load(dir);
    // Unlike FAIL, this does not leave the test, so the folder is still removed below.
    ADD_FAILURE() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("broken.json: clips.zap: length"), std::string::npos)
        << e.what();
  }
  std::filesystem::remove_all(dir);
  EXPECT_THROW(ClipLibrary::Load(dir), std::runtime_error);
  ClipLibrary::Clear();
}

}  // namespace

// Three runs share one cache folder: the first makes the entry, the second reads it, and the third
// finds it cut to 6 bytes.
TEST(ClipCache, LaterRunsReadTheSameSamplesAndSurviveADamagedFile) {
  test::TempDir cache;
  auto folder = std::filesystem::path(MECHCITY_CONTENT_DIR) / "audio";
  ClipLibrary::Clear();
  ClipLibrary::SetCacheFolder(cache.path());
  ClipLibrary::Load(folder);
  std::vector<float> first = ClipLibrary::Get("click")->samples();
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::directory_iterator(cache.path())) files.push_back(e.path());
  // Only the clip that was asked for gets an entry, though the folder holds many recipes. The
  // tests below rely on this to find the click's file.
  ASSERT_EQ(files.size(), 1u);
  const auto goodSize = std::filesystem::file_size(files[0]);

  // A later run: the clip comes from the cache, sample for sample.
  ClipLibrary::Clear();
  ClipLibrary::SetCacheFolder(cache.path());
  ClipLibrary::Load(folder);
  EXPECT_EQ(ClipLibrary::Get("click")->samples(), first);

  // A torn cache file is synthesised again and replaced.
  std::filesystem::resize_file(files[0], 6);
  ClipLibrary::Clear();
  ClipLibrary::SetCacheFolder(cache.path());
  ClipLibrary::Load(folder);
  EXPECT_EQ(ClipLibrary::Get("click")->samples(), first);
  // The file is looked at only after the samples were asked for, as that is what brings the
  // replacement about.
  EXPECT_EQ(std::filesystem::file_size(files[0]), goodSize);
  ClipLibrary::Clear();
}

namespace {
// The click's cache file after a first run has made it, and the samples it holds.
struct MadeCache {
  test::TempDir dir;
  std::filesystem::path file;
  std::vector<float> samples;
};

// Starts a new run within this process. Clearing drops the clips held in memory, so the next Get
// has to use the cache or the recipe. The cache folder is set before Load because Load consults it
// when deciding which recipes to check.
void StartRun(const std::filesystem::path& cache) {
  ClipLibrary::Clear();
  ClipLibrary::SetCacheFolder(cache);
  ClipLibrary::Load(std::filesystem::path(MECHCITY_CONTENT_DIR) / "audio");
}

std::string Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

// A damaged cache entry is treated as missing: the clip is synthesised again (never played as
// noise, never waited on, never read until memory runs out) and the entry is replaced.
TEST(ClipCache, DamagedEntriesAreSynthesisedAgainAndReplaced) {
  // Each case spoils the entry in its own way and also gets the bytes of the good one, for damage
  // that alters just part of them.
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&, const std::string& good)> spoil;
  };
  const Case cases[] = {
      {"same-size garbage",
       [](const std::filesystem::path& f, const std::string& good) {
         std::string bad = good;
         // Every third byte is overwritten and the size stays the same, so a check of the size
         // alone would let this through.
         for (std::size_t i = 0; i < bad.size(); i += 3) bad[i] = static_cast<char>(0x7f);
         std::ofstream(f, std::ios::binary | std::ios::trunc) << bad;
       }},
      {"one flipped bit",
       [](const std::filesystem::path& f, const std::string& good) {
         std::string bad = good;
         bad[bad.size() / 2] ^= 0x01;
         std::ofstream(f, std::ios::binary | std::ios::trunc) << bad;
       }},
      {"torn", [](const std::filesystem::path& f,
                  const std::string&) { std::filesystem::resize_file(f, 6); }},
      {"empty", [](const std::filesystem::path& f,
                   const std::string&) { std::filesystem::resize_file(f, 0); }},
      {"a pipe",
       [](const std::filesystem::path& f, const std::string&) {
         // The path must be free before mkfifo, which fails if it exists. Opening a pipe to read
         // normally waits for a writer, and none ever comes.
         std::filesystem::remove(f);
         ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
       }},
      {"a link to an endless device",
       [](const std::filesystem::path& f, const std::string&) {
         // Reading from this device never reaches an end, so a reader that follows the link and
         // reads to the end would not stop.
         std::filesystem::remove(f);
         std::filesystem::create_symlink("/dev/zero", f);
       }},
      {"absurdly large",
       [](const std::filesystem::path& f, const std::string&) {
         std::filesystem::resize_file(f, 3ull << 30);  // sparse
       }},
  };
  for (auto& c : cases) {
    // A new cache for each case, so its first run has to make a good entry to spoil.
    test::TempDir cache;
    StartRun(cache.path());
    std::vector<float> made = ClipLibrary::Get("click")->samples();
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(cache.path())) files.push_back(e.path());
    ASSERT_EQ(files.size(), 1u);
    std::string good = Bytes(files[0]);
    c.spoil(files[0], good);

    StartRun(cache.path());
    EXPECT_TRUE(ClipLibrary::Get("click")->samples() == made) << c.what;
    // The status is that of the path itself and not of what a link points to, so a link left in
    // place fails here.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(files[0])))
        << c.what;
    EXPECT_TRUE(Bytes(files[0]) == good) << c.what << ": the entry is replaced by a good one";
  }
  ClipLibrary::Clear();
}

// A planted entry that is good and recognisable is what the game plays: the cache is really read
// back instead of the clip being synthesised again.
TEST(ClipCache, AGoodEntryIsReadBackNotSynthesisedAgain) {
  test::TempDir cache;
  StartRun(cache.path());
  std::vector<float> made = ClipLibrary::Get("click")->samples();
  std::vector<std::filesystem::path> files;
  for (auto& e : std::filesystem::directory_iterator(cache.path())) files.push_back(e.path());
  ASSERT_EQ(files.size(), 1u);

  // As long as the real clip, so that length gives no reason to refuse it. The values run from
  // -0.5 to 199 / 200 - 0.5 = 0.495, within full scale.
  std::vector<float> ramp(made.size());
  for (std::size_t i = 0; i < ramp.size(); ++i)
    ramp[i] = static_cast<float>(i % 200) / 200.f - 0.5f;  // nothing a recipe makes
  ASSERT_TRUE(detail::ClipCacheFile::Write(files[0], ramp, ClipLibrary::kFrequency));
  StartRun(cache.path());
  EXPECT_TRUE(ClipLibrary::Get("click")->samples() == ramp) << "the planted entry was not used";

  // The other side: the same samples at another rate, or one sample beyond full scale, are no
  // entry of this game; the clip is made again.
  ASSERT_TRUE(detail::ClipCacheFile::Write(files[0], ramp, 22050));
  // The planted rate is wrong while the samples are the same, so getting the made clip back shows
  // that the rate stored in the entry is checked.
  StartRun(cache.path());
  EXPECT_TRUE(ClipLibrary::Get("click")->samples() == made);
  // A single sample outside -1 to 1 is enough to reject the whole entry.
  ramp[10] = 1.5f;
  ASSERT_TRUE(detail::ClipCacheFile::Write(files[0], ramp, ClipLibrary::kFrequency));
  StartRun(cache.path());
  EXPECT_TRUE(ClipLibrary::Get("click")->samples() == made);
  ClipLibrary::Clear();
}

// At start the recipes are checked, so a bad one stops the game then and not mid-level; only a
// clip whose finished entry is in the cache (made from that very recipe) is spared the check.
// A cache folder without an entry for the bad recipe, or with a torn one, spares nothing.
TEST(ClipCache, ABadRecipeStopsTheStartWhateverElseTheCacheHolds) {
  test::TempDir dir;
  const auto recipes = dir.path() / "audio";
  std::filesystem::create_directories(recipes);
  const std::string good = R"("beep": {"length": 0.1, "layers": [{"wave": "sine", "freq": 440}]})";
  std::ofstream(recipes / "good.json") << "{\"clips\": {" << good << "}}";
  test::TempDir cache;
  // A first run makes the good clip's entry.
  ClipLibrary::Clear();
  ClipLibrary::SetCacheFolder(cache.path());
  ASSERT_NO_THROW(ClipLibrary::Load(recipes));
  // Prepare makes the entry without anyone asking for the clip, which is why exactly one file is
  // expected next.
  ASSERT_NO_THROW(ClipLibrary::Prepare());
  std::vector<std::filesystem::path> entries;
  for (auto& e : std::filesystem::directory_iterator(cache.path())) entries.push_back(e.path());
  ASSERT_EQ(entries.size(), 1u);

  std::ofstream(recipes / "bad.json") << R"({"clips": {"zap": {"length": -1, "layers": []}}})";
  // The bad recipe must be refused both ways. In the second pass the cache holds a whole entry for
  // beep, which must not excuse zap.
  for (const bool withCache : {false, true}) {
    SCOPED_TRACE(withCache ? "a cache holding other clips" : "no cache");
    ClipLibrary::Clear();
    ClipLibrary::SetCacheFolder(withCache ? cache.path() : std::filesystem::path{});
    try {
      ClipLibrary::Load(recipes);
      ADD_FAILURE() << "the bad recipe was accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("bad.json: clips.zap: length"), std::string::npos)
          << e.what();
    }
  }
  // Without it, the good clip starts from its entry, and from a torn entry it is made again.
  std::filesystem::remove(recipes / "bad.json");
  // The whole entry has to be tried first, since the second pass cuts that same file to 6 bytes.
  for (const bool torn : {false, true}) {
    SCOPED_TRACE(torn ? "a torn entry" : "a whole entry");
    if (torn) std::filesystem::resize_file(entries[0], 6);
    ClipLibrary::Clear();
    ClipLibrary::SetCacheFolder(cache.path());
    ASSERT_NO_THROW(ClipLibrary::Load(recipes));
    EXPECT_EQ(ClipLibrary::Get("beep")->samples().size(),
              static_cast<std::size_t>(0.1 * ClipLibrary::kFrequency));
  }
  // The library outlives this test, so it must not be left pointing at this test's temporary
  // folder.
  ClipLibrary::SetCacheFolder({});
  ClipLibrary::Clear();
}
