// Meshes kept between loads and runs: reused while the scenery and settings stay the same,
// built again after any change to them and after a torn or damaged cache file.
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/nav/detail/NavMeshFile.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/nav/NavFixture.h"

namespace mc::test {
namespace {

namespace fs = std::filesystem;
using Source = NavMeshSystem::Source;

// A lot whose meshes are kept in a cache folder of its own.
class CachedLot : public NavLot {
 public:
  // NavLot's constructor has already put nav in the world and laid the ground. The folder is set
  // before any bake, so the first Bake() of a test already writes there.
  CachedLot() {
    nav.SetCacheFolder(cache.path());
    Building();
  }
  // A new run: a system with nothing in memory, on the same cache folder.
  NavMeshSystem::BuildReport BakeInANewRun() {
    // nav steps out while fresh takes its place in the world, and returns afterwards because later
    // calls and the base class still use it. fresh is a local, so it has to leave the world before
    // this function returns.
    tw.world.RemoveSystem(&nav);
    NavMeshSystem fresh;
    fresh.SetCacheFolder(cache.path());
    tw.world.AddSystem(&fresh);
    // Same scenery and settings as Bake(), so an unchanged lot gives the same key and the file
    // from the earlier run can be found.
    auto report = fresh.Build({scenery}, settings);
    tw.world.RemoveSystem(&fresh);
    tw.world.AddSystem(&nav);
    return report;
  }
  // The file name is derived from the report's key, so two reports with equal keys point at the
  // same file.
  fs::path FileOf(const NavMeshSystem::BuildReport& r) const {
    return detail::NavMeshFileName(cache.path(), r.key);
  }
  TempDir cache;
};

// CachedLot is kept apart from ::testing::Test so that the table tests can also create one as a
// plain local for each case.
class NavCacheTest : public ::testing::Test, public CachedLot {};

TEST_F(NavCacheTest, TheSameSceneryIsTakenFromMemoryThenFromDisk) {
  const auto first = Bake();
  EXPECT_EQ(first.source, Source::Built);
  EXPECT_TRUE(fs::is_regular_file(FileOf(first)));
  EXPECT_GT(first.polygons, 0);
  const auto again = Bake();
  EXPECT_EQ(again.source, Source::Memory);
  EXPECT_EQ(again.key, first.key);
  const auto nextRun = BakeInANewRun();
  EXPECT_EQ(nextRun.source, Source::Disk);
  EXPECT_EQ(nextRun.polygons, first.polygons);
  EXPECT_TRUE(nextRun.problem.empty());
}

TEST(NavCacheChangeTest, ChangesOfTheSceneryOrSettingsBuildAgainAndOthersDoNot) {
  struct Case {
    const char* name;
    void (*change)(CachedLot&);
    bool rebuilds;
  };
  // The first three cases alter what the mesh is built from. The last three add objects that do
  // not count as scenery, so the key must stay equal.
  const Case cases[] = {
      {"the building moved by a metre",
       [](CachedLot& t) {
         t.scenery->transform().Find("Building")->Translate({1, 0, 0}, true);
       },
       true},
      {"a wall added",
       [](CachedLot& t) {
         t.Box("Wall", {-12, 1, 0}, {1, 2, 6});
       },
       true},
      {"a wider agent", [](CachedLot& t) { t.settings.agentRadius = 0.8f; }, true},
      {"a trigger added",
       [](CachedLot& t) {
         // Box() makes a solid collider first. It becomes a trigger before the next bake, which
         // therefore sees just the final state.
         t.Box("Zone", {-12, 1, 0}, {1, 2, 6})->GetComponent<Collider>()->SetIsTrigger(true);
       },
       false},
      {"a crate with a body added",
       [](CachedLot& t) {
         t.Box("Crate", {-12, 0.5f, 0}, {1, 1, 1})->AddComponent<Rigidbody>();
       },
       false},
      {"a box on another layer added",
       [](CachedLot& t) {
         t.Box("Climb", {-12, 1, 0}, {1, 2, 6})->layer = 9;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new lot for each case starts with empty memory and its own folder, so no change carries
    // over to the next case.
    CachedLot t;
    const auto before = t.Bake();
    c.change(t);
    const auto after = t.Bake();
    EXPECT_EQ(after.key != before.key, c.rebuilds);
    // The same nav still holds the first mesh, so an equal key is answered from memory and not
    // from disk.
    EXPECT_EQ(after.source, c.rebuilds ? Source::Built : Source::Memory);
  }
}

TEST_F(NavCacheTest, TheRebuiltMeshFollowsTheChange) {
  Bake();
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f));  // inside the building
  // The block covered z -5 to 5 and now covers 7 to 17, which leaves the origin 7 m from its
  // nearest face.
  scenery->transform().Find("Building")->Translate({0, 0, 12}, true);
  EXPECT_EQ(Bake().source, Source::Built);
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f));  // open ground now
}

TEST(NavCacheFileTest, ATornOrDamagedCacheFileIsBuiltAgainAndReplaced) {
  struct Case {
    const char* name;
    void (*spoil)(const fs::path& file);
    const char* problem;
  };
  const Case cases[] = {
      {"cut in half", [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }, "torn"},
      {"a byte changed inside",
       [](const fs::path& f) {
         std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
         // Two thirds into the file: byte 600 of 900. The length stays the same, so the size
         // cannot give the change away.
         const auto at = static_cast<std::streamoff>(fs::file_size(f) * 2 / 3);
         io.seekg(at);
         const char c = static_cast<char>(io.peek());
         // A write after a read needs a seek of its own (libc++ writes elsewhere otherwise).
         io.seekp(at);
         // XOR with a non-zero value changes the byte whatever it was.
         io.put(static_cast<char>(c ^ 0x5a));
       },
       "damaged"},
      {"garbage from the start",
       [](const fs::path& f) {
         // The size is read before the stream opens, since trunc empties the file. The garbage
         // then has the length of the good file.
         const auto size = fs::file_size(f);
         std::ofstream out(f, std::ios::binary | std::ios::trunc);
         for (std::uintmax_t i = 0; i < size; ++i) out.put(static_cast<char>(i * 31));
       },
       "not a mesh file"},
      {"emptied", [](const fs::path& f) { std::ofstream(f, std::ios::trunc); }, "wrong size"},
      {"grown past any mesh's size",
       [](const fs::path& f) { fs::resize_file(f, detail::kMaxNavMeshFileBytes + 1); },
       "wrong size"},
      {"a folder in its place",
       [](const fs::path& f) {
         // The file has to go first: a directory cannot be created where a file stands.
         fs::remove(f);
         fs::create_directory(f);
       },
       "not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CachedLot t;
    const auto first = t.Bake();
    ASSERT_EQ(first.source, Source::Built);
    c.spoil(t.FileOf(first));
    // Clears messages of the first build, so the log check below can match just the coming one.
    Log::ClearMemory();
    // Bake() would answer from memory and not touch the spoilt file. A new run has to read it.
    const auto next = t.BakeInANewRun();
    EXPECT_EQ(next.source, Source::Built);
    // The build succeeds, yet its report still says why the cache file was refused.
    EXPECT_NE(next.problem.find(c.problem), std::string::npos) << next.problem;
    EXPECT_TRUE(Log::Contains("building it again"));
    EXPECT_EQ(next.polygons, first.polygons);
    // The new build took the spoilt file's place, unless something else stands there.
    if (fs::is_regular_file(t.FileOf(first))) {
      EXPECT_EQ(t.BakeInANewRun().source, Source::Disk);
    }
  }
}

TEST_F(NavCacheTest, AMeshThatCannotBeBuiltLeavesTheCurrentOneAndSaysWhy) {
  ASSERT_EQ(Bake().source, Source::Built);
  Log::ClearMemory();
  // A copy, so that settings stay usable for the second failure below, where the empty geometry is
  // the one thing wrong.
  NavMeshBuildSettings bad = settings;
  bad.cellSize = 0.f;
  const auto failed = nav.Build({scenery}, bad);
  EXPECT_EQ(failed.source, Source::Failed);
  EXPECT_NE(failed.problem.find("cellSize"), std::string::npos);
  EXPECT_TRUE(Log::Contains("no navigation mesh"));
  EXPECT_TRUE(nav.hasMesh());
  EXPECT_EQ(nav.Build(NavMeshGeometry{}, settings).source, Source::Failed);
  EXPECT_TRUE(nav.hasMesh());
}

TEST_F(NavCacheTest, WithoutACacheFolderNothingIsWritten) {
  // No bake has run yet, so the folder set by the constructor is still empty and a file found
  // there would come from the bake below.
  nav.SetCacheFolder({});
  EXPECT_EQ(Bake().source, Source::Built);
  EXPECT_TRUE(fs::is_empty(cache.path()));
}

}  // namespace
}  // namespace mc::test
