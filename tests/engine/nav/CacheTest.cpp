// Meshes kept between loads and runs: reused while the scenery and settings stay the same,
// built again after any change to them and after a torn or damaged cache file.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/nav/detail/DetourLayout.h"
#include "engine/nav/detail/NavMeshFile.h"
#include "engine/nav/detail/TileDataCheck.h"
#include "engine/physics/Rigidbody.h"
#include "tests/engine/nav/NavFixture.h"

namespace mc::test {
namespace {

namespace fs = std::filesystem;
using Source = NavMeshSystem::Source;

// A lot whose meshes are kept in a cache folder of its own.
class CachedLot : public NavLot {
 public:
  // The folder is set before any bake, so the first mesh a test builds is already written there.
  CachedLot() {
    nav.SetCacheFolder(cache.path());
    Building();
  }
  // A new run: a system with nothing in memory, on the same cache folder.
  NavMeshSystem::BuildReport BakeInANewRun() {
    // The lot's own system steps out so that the fresh one stands alone in the world, and comes
    // back at the end for later bakes. The fresh system is a local, so it must leave the world
    // before it goes out of scope.
    tw.world.RemoveSystem(&nav);
    NavMeshSystem fresh;
    fresh.SetCacheFolder(cache.path());
    tw.world.AddSystem(&fresh);
    auto report = fresh.Build({scenery}, settings);
    tw.world.RemoveSystem(&fresh);
    tw.world.AddSystem(&nav);
    return report;
  }
  // The name follows from the key in the report, not from the scenery as it is now: after a
  // change, an older report still names the older file. It does not check that the file exists.
  fs::path FileOf(const NavMeshSystem::BuildReport& r) const {
    return detail::NavMeshFileName(cache.path(), r.key);
  }
  TempDir cache;
};

// The lot is a base of its own, apart from the gtest fixture, so table tests can also make a new
// one as a local for each case.
class NavCacheTest : public ::testing::Test, public CachedLot {};

TEST_F(NavCacheTest, TheSameSceneryIsTakenFromMemoryThenFromDisk) {
  const auto first = Bake();
  EXPECT_EQ(first.source, Source::Built);
  EXPECT_TRUE(fs::is_regular_file(FileOf(first)));
  EXPECT_GT(first.polygons, 0);
  // The file exists by now as well, so this also shows that memory is asked before disk.
  const auto again = Bake();
  EXPECT_EQ(again.source, Source::Memory);
  EXPECT_EQ(again.key, first.key);
  const auto nextRun = BakeInANewRun();
  EXPECT_EQ(nextRun.source, Source::Disk);
  EXPECT_EQ(nextRun.polygons, first.polygons);
  EXPECT_TRUE(nextRun.problem.empty());
}

// Each case bakes a lot of its own before and after one change. The key must differ exactly when a
// rebuild is expected; with an equal key the second bake is served from memory.
TEST(NavCacheChangeTest, ChangesOfTheSceneryOrSettingsBuildAgainAndOthersDoNot) {
  struct Case {
    const char* name;
    void (*change)(CachedLot&);
    bool rebuilds;
  };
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
         // The box has the place and size of the wall above, so only the trigger flag can explain
         // the different outcome.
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
         // Again the wall's box, this time set apart by its layer alone.
         t.Box("Climb", {-12, 1, 0}, {1, 2, 6})->layer = 9;
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CachedLot t;
    const auto before = t.Bake();
    c.change(t);
    const auto after = t.Bake();
    EXPECT_EQ(after.key != before.key, c.rebuilds);
    EXPECT_EQ(after.source, c.rebuilds ? Source::Built : Source::Memory);
  }
}

TEST_F(NavCacheTest, TheRebuiltMeshFollowsTheChange) {
  Bake();
  NavMeshHit hit;
  // The search reaches only half a metre, too short to find the floor outside the walls from the
  // middle of the building.
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f));  // inside the building
  scenery->transform().Find("Building")->Translate({0, 0, 12}, true);
  EXPECT_EQ(Bake().source, Source::Built);
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f));  // open ground now
}

// Each case spoils the file of a finished build in its own way, then starts a new run. The run
// must name the problem, build the same mesh again and leave a file that the run after it can
// read.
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
         // Two thirds of the way in: a file of 3000 bytes is changed at offset 2000, and its
         // length stays the same.
         const auto at = static_cast<std::streamoff>(fs::file_size(f) * 2 / 3);
         io.seekg(at);
         const char c = static_cast<char>(io.peek());
         // A write after a read needs a seek of its own (libc++ writes elsewhere otherwise).
         io.seekp(at);
         // XOR with a mask that is not zero changes any byte, so the case cannot pass over a byte
         // that already had the new value.
         io.put(static_cast<char>(c ^ 0x5a));
       },
       "damaged"},
      {"garbage from the start",
       [](const fs::path& f) {
         // The size is read before the stream opens, because opening with trunc empties the file.
         // Writing the same number of bytes back keeps the length right, so the contents have to
         // give the file away.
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
         // The file has to go first: a directory cannot be created over an existing file.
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
    // Cleared after the first bake, so the message looked for below can only come from the new
    // run.
    Log::ClearMemory();
    const auto next = t.BakeInANewRun();
    EXPECT_EQ(next.source, Source::Built);
    EXPECT_NE(next.problem.find(c.problem), std::string::npos) << next.problem;
    EXPECT_TRUE(Log::Contains("building it again"));
    EXPECT_EQ(next.polygons, first.polygons);
    // The new build took the spoilt file's place, unless something else stands there.
    if (fs::is_regular_file(t.FileOf(first))) {
      // One more run that reads from disk shows the rebuilt mesh was really written, not just kept
      // in memory.
      EXPECT_EQ(t.BakeInANewRun().source, Source::Disk);
    }
  }
}

// Two builds fail here, one for its settings and one for its empty geometry, and the mesh baked
// first has to survive both.
TEST_F(NavCacheTest, AMeshThatCannotBeBuiltLeavesTheCurrentOneAndSaysWhy) {
  ASSERT_EQ(Bake().source, Source::Built);
  Log::ClearMemory();
  NavMeshBuildSettings bad = settings;
  bad.cellSize = 0.f;
  const auto failed = nav.Build({scenery}, bad);
  EXPECT_EQ(failed.source, Source::Failed);
  EXPECT_NE(failed.problem.find("cellSize"), std::string::npos);
  EXPECT_TRUE(Log::Contains("no navigation mesh"));
  EXPECT_TRUE(nav.hasMesh());
  // The settings are the good ones again, so it is the lack of geometry that fails this build.
  EXPECT_EQ(nav.Build(NavMeshGeometry{}, settings).source, Source::Failed);
  EXPECT_TRUE(nav.hasMesh());
}

TEST_F(NavCacheTest, WithoutACacheFolderNothingIsWritten) {
  // The constructor has already given the system a folder, so this takes it away again before
  // anything is baked.
  nav.SetCacheFolder({});
  EXPECT_EQ(Bake().source, Source::Built);
  EXPECT_TRUE(fs::is_empty(cache.path()));
}

}  // namespace
}  // namespace mc::test

namespace mc::test {
namespace {

namespace layout = detail::detour_layout;

// Rounds up to a multiple of four by adding three and clearing the two lowest bits: 5 becomes 8,
// and 8 stays 8.
std::size_t Align4(std::size_t n) {
  return (n + 3) & ~std::size_t{3};
}
// Copies the bytes out because an offset in the buffer need not be aligned for T. Nothing is
// checked: at plus the size of T must lie within the tile.
template <class T>
T Get(const std::vector<unsigned char>& tile, std::size_t at) {
  T v;
  std::memcpy(&v, tile.data() + at, sizeof v);
  return v;
}
// Callers name T so that the width written matches the field. The literal 0xFFF0 alone would be an
// int, and writing it would overrun a 16-bit index into its neighbour.
template <class T>
void Put(std::vector<unsigned char>& tile, std::size_t at, T v) {
  std::memcpy(tile.data() + at, &v, sizeof v);
}
// The header holds its counts as consecutive 32-bit integers. As used below, 0 is polygons, 1
// vertices, 2 links, 3 detail meshes, 4 detail vertices, 5 detail triangles and 6 tree nodes.
std::size_t Count(const std::vector<unsigned char>& tile, int i) {
  return static_cast<std::size_t>(
      Get<std::int32_t>(tile, layout::kPolyCountOffset + 4 * static_cast<std::size_t>(i)));
}
// Where the first polygon, its detail mesh, the detail triangles and the tree start.
std::size_t FirstPoly(const std::vector<unsigned char>& t) {
  // Vertices follow the header at three floats each, so ten of them take 120 bytes. These helpers
  // work from the counts in the tile itself: changing a count moves every later section, so find
  // the offsets first.
  return Align4(layout::kMeshHeader) + Align4(12 * Count(t, 1));
}
std::size_t FirstDetail(const std::vector<unsigned char>& t) {
  return FirstPoly(t) + Align4(layout::kPoly * Count(t, 0)) + Align4(layout::kLink * Count(t, 2));
}
std::size_t FirstDetailTri(const std::vector<unsigned char>& t) {
  return FirstDetail(t) + Align4(layout::kPolyDetail * Count(t, 3)) + Align4(12 * Count(t, 4));
}
std::size_t FirstBvNode(const std::vector<unsigned char>& t) {
  // A detail triangle takes four bytes: three corner indices and a byte of edge flags.
  return FirstDetailTri(t) + Align4(4 * Count(t, 5));
}

}  // namespace

// The checksum only tells a torn file from a whole one: anyone can write a file that matches
// it. So what Detour would index is checked before a tile is added, and a file that fails is
// built again, never crashes the start. The same file written back as it was is read.
TEST(NavCacheFileTest, ACraftedFileWithAMatchingChecksumIsBuiltAgain) {
  using Tiles = detail::NavMeshTiles;
  using Tile = std::vector<unsigned char>;
  // A craft may alter the tiles, the grid values beside them or the key stored in the file, which
  // is why it gets both by reference.
  struct Case {
    const char* name;
    std::function<void(Tiles&, std::uint64_t& key)> craft;
    const char* problem;  // nullptr: the file is taken
  };
  const Case cases[] = {
      {"written back as it was", [](Tiles&, std::uint64_t&) {}, nullptr},
      {"a polygon vertex index of 0xFFF0",
       [](Tiles& m, std::uint64_t&) {
         Tile& t = m.tiles[0];
         // The first corner of the first polygon now names vertex 65520, far past the tile's
         // vertices.
         Put<std::uint16_t>(t, FirstPoly(t) + layout::kPolyVertsOffset, 0xFFF0);
       },
       "vertex index"},
      {"a polygon of 255 vertices",
       [](Tiles& m, std::uint64_t&) {
         Tile& t = m.tiles[0];
         // Detour polygons have room for six vertices, so trusting this count would read on into
         // the fields behind them.
         Put<std::uint8_t>(t, FirstPoly(t) + layout::kPolyVertCountOffset, 255);
       },
       "255 vertices"},
      {"a neighbour past the polygons",
       [](Tiles& m, std::uint64_t&) {
         Tile& t = m.tiles[0];
         // Neighbours are stored as index plus one, with zero for none. With 40 polygons the value
         // written is 41, which means polygon 40, one past the last.
         Put<std::uint16_t>(t, FirstPoly(t) + layout::kPolyNeisOffset,
                            static_cast<std::uint16_t>(Count(t, 0) + 1));
       },
       "neighbour index"},
      {"a polygon turned over",
       [](Tiles& m, std::uint64_t&) {
         Tile& t = m.tiles[0];
         // Swapping the first two corners leaves every index valid, so only a check of the
         // polygon's shape can notice.
         const std::size_t verts = FirstPoly(t) + layout::kPolyVertsOffset;
         const auto first = Get<std::uint16_t>(t, verts);
         Put<std::uint16_t>(t, verts, Get<std::uint16_t>(t, verts + 2));
         Put<std::uint16_t>(t, verts + 2, first);
       },
       "not convex"},
      {"a neighbour that does not border it back",
       [](Tiles& m, std::uint64_t&) {
         Tile& t = m.tiles[0];
         // The first edge shared inside the tile now names its own polygon.
         for (std::size_t p = 0; p < Count(t, 0); ++p)
           for (std::size_t j = 0; j < Get<std::uint8_t>(t, FirstPoly(t) + layout::kPoly * p +
                                                                layout::kPolyVertCountOffset);
                ++j) {
             const std::size_t at =
                 FirstPoly(t) + layout::kPoly * p + layout::kPolyNeisOffset + 2 * j;
             // Zero is an edge without a neighbour, and the external bit marks one that leads to
             // another tile. Both are passed over to find a link within the tile.
             const auto n = Get<std::uint16_t>(t, at);
             if (n != 0 && (n & layout::kExternalLink) == 0) {
               // The value stays in range, as p + 1 stands for polygon p itself, so a range check
               // alone would accept it.
               Put<std::uint16_t>(t, at, static_cast<std::uint16_t>(p + 1));
               return;
             }
           }
       },
       "does not border it back"},
      {"a detail triangle past its vertices",
       [](Tiles& m, std::uint64_t&) {
         Tile& t = m.tiles[0];
         Put<std::uint8_t>(t, FirstDetailTri(t), 200);
       },
       "detail triangle"},
      {"a polygon whose detail mesh has no triangle",
       [](Tiles& m, std::uint64_t&) {
         Tile& t = m.tiles[0];
         Put<std::uint8_t>(t, FirstDetail(t) + layout::kDetailTriCountOffset, 0);
       },
       "no outline"},
      {"a polygon whose detail triangles have no edge on its outline",
       [](Tiles& m, std::uint64_t&) {
         Tile& t = m.tiles[0];
         // The second 32-bit field of the detail record is the index of the polygon's first detail
         // triangle.
         const std::size_t first = Get<std::uint32_t>(t, FirstDetail(t) + 4);
         const std::size_t count =
             Get<std::uint8_t>(t, FirstDetail(t) + layout::kDetailTriCountOffset);
         // Clears the flag byte of each of the polygon's triangles. Their corners stay valid, but
         // none of their edges is marked as lying on the outline any more.
         for (std::size_t i = first; i < first + count; ++i)
           Put<std::uint8_t>(t, FirstDetailTri(t) + 4 * i + 3, 0);
       },
       "no outline"},
      {"a vertex that is not a number",
       [](Tiles& m, std::uint64_t&) {
         Tile& t = m.tiles[0];
         // This is the x of the first vertex. Comparisons with NaN are false, so a plain range
         // test can let it through.
         Put<float>(t, Align4(layout::kMeshHeader), std::nanf(""));
       },
       "not finite"},
      {"one polygon more than its bytes hold",
       [](Tiles& m, std::uint64_t&) {
         Tile& t = m.tiles[0];
         // No bytes are added, so the sections worked out from the counts no longer fit into the
         // tile.
         Put<std::int32_t>(t, layout::kPolyCountOffset, static_cast<std::int32_t>(Count(t, 0) + 1));
       },
       "cut short"},
      {"an origin that is not a number",
       [](Tiles& m, std::uint64_t&) { m.origin[0] = std::nanf(""); }, "tile grid"},
      {"tiles 1e-30 m wide", [](Tiles& m, std::uint64_t&) { m.tileWidth = 1e-30f; }, "tile grid"},
      {"more polygon ids than a reference holds",
       [](Tiles& m, std::uint64_t&) { m.maxPolysPerTile *= 2; }, "tile grid"},
      {"the mesh of other scenery under this name", [](Tiles&, std::uint64_t& key) { key ^= 1; },
       "other scenery"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CachedLot t;
    const auto first = t.Bake();
    ASSERT_EQ(first.source, Source::Built);
    Tiles mesh;
    mesh.settings = t.settings;
    std::string why;
    ASSERT_TRUE(detail::ReadNavMeshFile(t.FileOf(first), first.key, mesh, why)) << why;
    ASSERT_FALSE(mesh.tiles.empty());
    // A copy, because the file keeps the name made from the first key even when a craft changes
    // the key written inside.
    std::uint64_t key = first.key;
    c.craft(mesh, key);
    // The regular writer is used, so the checksum fits the altered contents and cannot be what
    // rejects the file.
    ASSERT_TRUE(detail::WriteNavMeshFile(t.FileOf(first), key, mesh, why)) << why;

    const auto next = t.BakeInANewRun();
    if (!c.problem) {
      EXPECT_EQ(next.source, Source::Disk) << next.problem;
      // The untouched file shows that reading and writing back is harmless, so the other cases
      // fail because of their change.
      continue;
    }
    EXPECT_EQ(next.source, Source::Built);
    EXPECT_NE(next.problem.find(c.problem), std::string::npos) << next.problem;
    EXPECT_EQ(next.polygons, first.polygons);
    EXPECT_EQ(t.BakeInANewRun().source, Source::Disk) << "the rebuilt mesh replaced it";
  }
}

// A bounding-volume node jumps ahead within its tree, and a leaf names one of the tile's
// polygons; the last node may jump to the end of the tree, not beyond.
TEST(NavCacheFileTest, TheTreeOfATileStaysWithinIt) {
  CachedLot t;
  const auto first = t.Bake();
  detail::NavMeshTiles mesh;
  mesh.settings = t.settings;
  std::string why;
  ASSERT_TRUE(detail::ReadNavMeshFile(t.FileOf(first), first.key, mesh, why)) << why;
  std::vector<unsigned char> tile = mesh.tiles[0];
  const std::size_t nodes = Count(tile, 6);
  ASSERT_GT(nodes, 0u) << "the builder makes a tree";
  const int polys = mesh.maxPolysPerTile;
  // Offset of the index field in the last node, where a jump has the least room.
  const std::size_t last =
      FirstBvNode(tile) + layout::kBvNode * (nodes - 1) + layout::kBvIndexOffset;
  // An index of zero or more names a polygon: of 40, 39 is the last allowed and 40 is not. A
  // negative one is a jump: from the last node, -1 lands on the end and -2 beyond it. INT32_MIN
  // has no positive counterpart in 32 bits, so simply negating it overflows.
  struct Case {
    std::int32_t index;
    bool sound;
  } cases[] = {{-1, true},
               {0, true},
               {static_cast<std::int32_t>(Count(tile, 0)) - 1, true},
               {static_cast<std::int32_t>(Count(tile, 0)), false},
               {-2, false},
               {INT32_MIN, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    std::vector<unsigned char> crafted = tile;
    Put<std::int32_t>(crafted, last, c.index);
    EXPECT_EQ(detail::TileDataIsSound(crafted.data(), crafted.size(), polys, why), c.sound) << why;
  }
}

// Writes killed before their rename leave temporaries; the next run that opens the cache
// removes those of processes that are gone, and leaves a live writer's alone.
TEST(NavCacheFileTest, TemporariesOfKilledWritesAreCleaned) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "a page is one process: no other writer can leave a temporary";
#endif
  TempDir cache;
  pid_t gone = fork();
  // The child leaves by _exit so that it runs no exit handlers and flushes no output buffers
  // copied from the test.
  if (gone == 0) _exit(0);
  // Until it is waited for, an ended child still holds its process id and would look alive.
  waitpid(gone, nullptr, 0);
  const fs::path killed = cache.path() / ("00ab.navmesh.tmp" + std::to_string(gone));
  // The parent of the test process is running and is not the test itself, so it can stand for
  // another live writer.
  const fs::path writing = cache.path() / ("00ab.navmesh.tmp" + std::to_string(getppid()));
  std::ofstream(killed) << "half";
  std::ofstream(writing) << "half";
  // No world and no build are needed: setting the folder is what triggers the cleaning.
  NavMeshSystem nav;
  nav.SetCacheFolder(cache.path());
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_TRUE(fs::exists(writing));
}

}  // namespace mc::test
