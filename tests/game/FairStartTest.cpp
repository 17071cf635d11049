// What a player meets first in a level: a cut scene with nothing drawn over it, the objective once
// and after the story, nothing that hurts the robot (and no enemy that fires) before the player
// holds the controls, and a kill counter only where a level has a kill target.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/combat/EnemyAttack.h"
#include "game/flow/ObjectiveGate.h"
#include "game/hero/HeroControllerExtension.h"
#include "game/state/CutScenes.h"
#include "game/state/PlayerControl.h"
#include "tests/support/GameLevelTest.h"

namespace mc::test {
namespace {

class FairStart : public GameLevelTest {
 protected:
  float Health() const {
    return gameplay->robot()->GetComponent<HeroControllerExtension>()->normalizeHealth();
  }
  // Frames until the objective opens (at most `seconds`); false if it never does.
  bool UntilObjective(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && !Active(kObjective); ++i) w.Frame();
    return Active(kObjective);
  }
  void Ok() { Click(kObjective + std::string("/Box/Ok")); }
  static constexpr const char* kObjective = "Canvas/GpUiManager/ObjectiveDialogue";
};

TEST(ObjectiveGateRule, HeldOverACutSceneAndNeverTheSameTextTwiceInARow) {
  ObjectiveGate gate;
  // Asked for during a cut scene: held, and opened once when the scene ends.
  EXPECT_FALSE(gate.Request("Save the victim.", true));
  EXPECT_EQ(gate.Release(), std::optional<std::string>("Save the victim."));
  EXPECT_EQ(gate.Release(), std::nullopt);
  // The mission asking again for the same text: it is already open.
  EXPECT_FALSE(gate.Request("Save the victim.", false));
  // A new text opens; asked for again, it does not.
  EXPECT_TRUE(gate.Request("Fly to the hospital.", false));
  EXPECT_FALSE(gate.Request("Fly to the hospital.", false));
  // Nothing asked for during a scene: nothing opens at its end.
  ObjectiveGate quiet;
  EXPECT_EQ(quiet.Release(), std::nullopt);
  EXPECT_TRUE(quiet.Request("Hunt them down.", false));
}

TEST_F(FairStart, ACutSceneShowsNoHudAndItsObjectiveOpensOnceAfterIt) {
  struct Case {
    int level;
    const char* camera;  // the mission's cut-scene camera
  };
  for (const Case c : {Case{1, "PersonHit/CutSceneCam"}, Case{2, "Accident/CutSceneCam"},
                       Case{6, "RooftopFire/CutSceneCam"}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Play(c.level);
    w.Seconds(9.3);
    GameObject* cam = GameObject::Find("LevelHandler/Level" + std::to_string(c.level) +
                                       "/LevelContent/" + c.camera);
    ASSERT_NE(cam, nullptr);
    ASSERT_TRUE(cam->activeInHierarchy());
    EXPECT_TRUE(CutScenes::Running());
    // The story with nothing over it: no objective, health bar, map, counter or buttons.
    for (const char* part :
         {"ObjectiveDialogue", "HealthBar", "Map", "KillCounter", "Fly", "RobotControls", "Pause"})
      EXPECT_FALSE(Active(std::string("Canvas/GpUiManager/") + part)) << part;
    EXPECT_TRUE(Active("Letterbox"));
    // Its end opens the objective (once: the mission's own request finds it open).
    ASSERT_TRUE(UntilObjective(12));
    EXPECT_FALSE(cam->activeInHierarchy());
    EXPECT_FALSE(CutScenes::Running());
    EXPECT_TRUE(Active("Canvas/GpUiManager/HealthBar"));
    Ok();
    w.Seconds(3);
    EXPECT_FALSE(Active(kObjective));
    EXPECT_TRUE(Active("Canvas/GpUiManager/RobotControls"));
    EXPECT_TRUE(Active("Canvas/GpUiManager/HealthBar"));
  }
}

TEST_F(FairStart, WithoutACutSceneTheObjectiveOpensAtTheStartAndOneOkClosesIt) {
  // Level 3 has no staged scene; 12 and 13 (the heists) ask for their objective twice at the
  // start, the level set-up and the mission both.
  for (int level : {3, 12, 13}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Play(level);
    w.Seconds(9.3);
    EXPECT_FALSE(CutScenes::Running());
    ASSERT_TRUE(Active(kObjective));
    EXPECT_TRUE(Active("Canvas/GpUiManager/HealthBar"));
    Ok();
    w.Seconds(3);
    EXPECT_FALSE(Active(kObjective));
    EXPECT_TRUE(Active("Canvas/GpUiManager/RobotControls"));
  }
}

TEST_F(FairStart, NothingHurtsTheRobotWhileThePlayerHasNoControl) {
  Play(1);
  w.Seconds(9.3);
  ASSERT_TRUE(CutScenes::Running());
  EXPECT_FALSE(PlayerControl::Has());
  EnemyAttack::ConsumePlayerHealth(30.f);  // a shot during the cut scene
  EXPECT_FLOAT_EQ(Health(), 1.f);
  ASSERT_TRUE(UntilObjective(12));
  EXPECT_FALSE(PlayerControl::Has());
  EnemyAttack::ConsumePlayerHealth(30.f);  // while the objective is read
  EXPECT_FLOAT_EQ(Health(), 1.f);
  Ok();
  EXPECT_TRUE(PlayerControl::Has());
  EnemyAttack::ConsumePlayerHealth(30.f);  // in play: it hurts
  const float hit = Health();
  EXPECT_LT(hit, 1.f);
  // The pause dialog.
  hud->ShowPauseDialogue();
  EXPECT_FALSE(PlayerControl::Has());
  EnemyAttack::ConsumePlayerHealth(30.f);
  EXPECT_FLOAT_EQ(Health(), hit);
  Click("Canvas/GpUiManager/PauseDialogue/Box/Resume");
  EXPECT_TRUE(PlayerControl::Has());
  // The transformation into the car, and the car itself (the player drives it).
  Click("Canvas/GpUiManager/Fly");
  w.Seconds(1.5);
  Click("Canvas/GpUiManager/Transform");
  w.Frame();
  ASSERT_TRUE(gameplay->transforming());
  EXPECT_FALSE(PlayerControl::Has());
  EnemyAttack::ConsumePlayerHealth(30.f);
  EXPECT_FLOAT_EQ(Health(), hit);
  w.Seconds(1.5);
  ASSERT_FALSE(gameplay->transforming());
  EXPECT_TRUE(PlayerControl::Has());
  EnemyAttack::ConsumePlayerHealth(30.f);
  EXPECT_NEAR(Health(), hit - (1.f - hit), 1e-4f);
}

TEST_F(FairStart, TheBattlesEnemiesHoldFireUntilThePlayerHasControl) {
  Play(17);
  w.Seconds(9.3);
  ASSERT_TRUE(CutScenes::Running());
  EXPECT_FALSE(Active(kObjective));  // not over the battle's opening
  ASSERT_TRUE(UntilObjective(30));
  EXPECT_FALSE(CutScenes::Running());
  // The first wave is in; the player reads the objective for a while.
  w.Seconds(8);
  int attackers = 0, shots = 0;
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
    for (EnemyAttack* a : root->GetComponentsInChildren<EnemyAttack>()) {
      ++attackers;
      shots += a->totalShots();
    }
  EXPECT_GT(attackers, 0);
  EXPECT_EQ(shots, 0);
  EXPECT_FLOAT_EQ(Health(), 1.f);
  Ok();
  // In play they open fire.
  for (int i = 0; i < 60 * 30 && Health() >= 1.f; ++i) w.Frame();
  EXPECT_LT(Health(), 1.f);
}

TEST_F(FairStart, AKillCounterOnlyWhereTheLevelHasAKillTarget) {
  struct Case {
    int level;
    const char* counter;  // empty: none shown
  };
  // 11 and 15 are contract dual levels (rescue first, no kill target); 1 a rescue.
  for (const Case c : {Case{3, "0/4"}, Case{11, ""}, Case{15, ""}, Case{1, ""}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Play(c.level);
    TakeControl();
    w.Seconds(2);  // past the counter's own refresh at 10 s
    EXPECT_EQ(Active("Canvas/GpUiManager/KillCounter"), *c.counter != '\0');
    if (*c.counter) {
      EXPECT_EQ(TextOf("Canvas/GpUiManager/KillCounter"), c.counter);
    }
  }
  // A level with a target counts each kill.
  Play(3);
  TakeControl();
  for (int i = 0; i < 3; ++i) gameplay->EnemyKilled();
  w.Frame();
  EXPECT_TRUE(Active("Canvas/GpUiManager/KillCounter"));
  EXPECT_EQ(TextOf("Canvas/GpUiManager/KillCounter"), "3/4");
}

}  // namespace
}  // namespace mc::test
