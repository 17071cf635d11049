// "GamePlay" carries the enemies' navigation mesh of the city: built from its scenery on the
// first load, reused on the next, with a debug view only for testers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshDebugView.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/flow/DevShortcuts.h"
#include "game/scenes/CityBuilder.h"
#include "game/scenes/GameScenes.h"
#include "game/state/GameConstants.h"
#include "tests/support/EngineTestWorld.h"

using namespace mc;

namespace {

// Loads the gameplay scene into an engine test world and checks the navigation mesh that comes
// with it. Each test goes through OpenGamePlay, which looks the scene up by name, so the scenes
// are registered in SetUp before a test body runs; the extra frame lets the loaded scene run once
// before it is questioned. The tests then ask the static NavMesh queries, the log or the scene
// itself. The tester flag is static and outlives a test, so TearDown clears it.
class CityNavMesh : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGameScenes(); }
  void TearDown() override { DevShortcuts::enabled = false; }
  void OpenGamePlay() {
    w.world.LoadSceneNow(SceneManager::BuildIndexOf(kGamePlayScene));
    w.Frame();
  }
  static int LinesWith(const std::string& text) {
    const auto& lines = Log::lines();
    // Counts lines, not occurrences: a line that holds the text twice adds one.
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
      return l.find(text) != std::string::npos;
    }));
  }
  test::EngineTestWorld w;
};

Vector3 Landmark(const std::string& name) {
  for (const CityLandmark& l : CityLandmarks())
    if (l.name == name) return l.position;
  // This failure does not stop the test, so the caller goes on with the origin.
  ADD_FAILURE() << "no landmark " << name;
  return {};
}

TEST_F(CityNavMesh, TheStreetsAreFloorAndTheBuildingsAreNot) {
  OpenGamePlay();
  ASSERT_TRUE(w.engine.nav().hasMesh());
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({30, 0, 0}, hit, 0.5f));  // a street crossing
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f));   // the central plaza
  // Must find nothing: no floor may lie within 1 m of the point just above the station's position.
  EXPECT_FALSE(NavMesh::SamplePosition(Landmark("policeStation") + Vector3{0, 0.2f, 0}, hit, 1.f));
  // From the police station's yard to the hospital's door, round the blocks in between.
  NavMeshPath path;
  // The offsets along z move both ends off the landmarks' own positions, which lie within the
  // buildings.
  ASSERT_TRUE(NavMesh::CalculatePath(Landmark("policeStation") + Vector3{0, 0, 12},
                                     Landmark("hospital") + Vector3{0, 0, -13}, path));
  // A path that stops short of the hospital would have another status, so its length alone would
  // prove little.
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  EXPECT_GT(path.Length(), 100.f);
}

TEST_F(CityNavMesh, ItIsBuiltOnceForTheLayoutAndReusedOnTheNextLoad) {
  // Drops the lines of earlier tests, which would otherwise be counted below.
  Log::ClearMemory();
  OpenGamePlay();
  OpenGamePlay();
  OpenGamePlay();
  // Three loads and one line: the first load builds, the other two reuse.
  EXPECT_EQ(LinesWith("nav: navigation mesh built"), 1);
  EXPECT_TRUE(w.engine.nav().hasMesh());
}

TEST_F(CityNavMesh, OnlyTestersGetTheDebugView) {
  for (bool dev : {false, true}) {
    SCOPED_TRACE(dev ? "--dev" : "played");
    // Set before the load, because the scene is what does or does not get the view.
    DevShortcuts::enabled = dev;
    OpenGamePlay();
    GameObject* view = GameObject::Find("NavMeshDebug");
    // Checks both directions: absent with the flag off, present with it on.
    EXPECT_EQ(view != nullptr, dev);
    if (view) {
      EXPECT_EQ(view->GetComponent<NavMeshDebugView>()->toggleKey, Key::F8);
    }
  }
}

}  // namespace
