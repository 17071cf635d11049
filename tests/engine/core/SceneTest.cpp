/*
 * Checks how scenes are registered, loaded and replaced. Each scene is a builder function that
 * creates one object with a Marker, which logs its awake, start and destroy under its id. A test
 * requests a load and runs frames, because the switch happens at the end of a frame except with
 * LoadSceneNow. Comparing the log then shows how the old scene's end and the new one's start
 * interleave.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {
std::vector<std::string> gLog;

class Marker : public Behaviour {
 public:
  std::string id;
  void Awake() override { gLog.push_back(id + " awake"); }
  void Start() override { gLog.push_back(id + " start"); }
  void OnDestroy() override { gLog.push_back(id + " destroy"); }
};

void Build(const std::string& id) {
  // The id is set after AddComponent, yet the log reads "first awake": during a load Awake waits
  // until the builder has finished.
  GameObject::Create(id)->AddComponent<Marker>()->id = id;
}

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog.clear();
    // The order of registration gives the build index, so "first" is 0 and "second" is 1.
    SceneManager::RegisterScene("first", [] { Build("first"); });
    SceneManager::RegisterScene("second", [] { Build("second"); });
  }
  test::TestWorld w;
};
}  // namespace

TEST_F(Scenes, BuildOrderAndLoadAtEndOfFrame) {
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 2);
  EXPECT_EQ(SceneManager::BuildIndexOf("second"), 1);
  w.world.LoadSceneNow(0);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "first");
  EXPECT_EQ(gLog, std::vector<std::string>{"first awake"});
  w.Frame();
  SceneManager::LoadScene("second");
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "first");  // not yet
  w.Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "second");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
  // The old scene is destroyed before the new one awakes; "second start" is absent because it
  // needs a further frame.
  EXPECT_EQ(gLog, (std::vector<std::string>{"first awake", "first start", "first destroy",
                                            "second awake"}));
  EXPECT_EQ(GameObject::Find("first"), nullptr);
}

TEST_F(Scenes, BackgroundLoadKeepsTheCurrentSceneRunningUntilActivation) {
  w.world.LoadSceneNow(0);
  auto op = SceneManager::LoadSceneAsync("second");
  // Set before any frame runs, as the load could otherwise activate the scene at the end of the
  // next one.
  op->allowSceneActivation = false;
  w.Frames(3);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "first");
  // Progress stops at 0.9 while activation is held back.
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  // Built but not awoken while it waits.
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "second awake"), 0);
  op->allowSceneActivation = true;
  w.Frame();
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "second");
}

TEST_F(Scenes, PersistentObjectsSurviveLoads) {
  w.world.LoadSceneNow(0);
  auto* keeper = GameObject::Create("keeper");
  // Created outside a load, so Awake has already run without the id; a destroy line would carry
  // it.
  keeper->AddComponent<Marker>()->id = "keeper";
  DontDestroyOnLoad(keeper);
  SceneManager::LoadScene(1);
  w.Frame();
  EXPECT_EQ(GameObject::Find("keeper"), keeper);
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "keeper destroy"), 0);
}

TEST_F(Scenes, UnknownSceneIsAnErrorNotACrash) {
  SceneManager::LoadScene("nowhere");
  // Two scenes are registered, so only 0 and 1 are valid. Both bad requests fall in one frame, and
  // each must leave its own message.
  SceneManager::LoadScene(7);
  w.Frame();
  EXPECT_TRUE(Log::Contains("no scene named 'nowhere'"));
  EXPECT_TRUE(Log::Contains("scene index 7 is not in the build order"));
}
