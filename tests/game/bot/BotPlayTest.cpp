// The bot commands played against a tiny world: a stand-in robot that walks and turns under the
// stick and the touch pad like the game's, targets, a fire button and a fly button. They must
// reach what they go to by input alone, and fail with a clear line when they cannot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/harness/ScriptRunner.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/bot/BotMath.h"
#include "game/bot/BotScriptCommands.h"
#include "tests/engine/ui/UiFixture.h"

namespace mc::test {
namespace {

// Walks 3 m/s along the stick in its own frame and turns 90 degrees a second per unit of the
// touch pad's sideways drag, as the game's robot on foot does (faster, to keep tests short).
class StickWalker : public Behaviour {
 public:
  // Heading in degrees, kept here and not in the transform, which is only ever moved. The senses
  // below must read this field to know where the robot faces.
  float yaw = 0.f;
  // False plays the part of a game that has taken the controls: input is ignored, and the bot is
  // told so through its senses.
  bool answers = true;
  // Turns first and moves second, so a step already follows the new heading. The two stick axes
  // are added without limiting their sum: full forward and full sideways together give about 4.2
  // m/s, not 3.
  void Update() override {
    if (!answers) return;
    const float dt = Time::deltaTime;
    yaw += Input::GetAxis("Horizontal_Touch") * 90.f * dt;
    const Vector3 move = bot::RightOf(yaw) * Input::GetAxis("Horizontal") +
                         bot::ForwardOf(yaw) * Input::GetAxis("Vertical");
    transform().SetPosition(transform().position() + move * 3.f * dt);
  }
};

class BotPlay : public UiFixture {
 protected:
  BotPlay() {
    auto* o = GameObject::Create("Robot");
    robot = o->AddComponent<StickWalker>();
    BotSenses senses;
    // The senses capture the fixture and read it anew on each call, so a test changes what the bot
    // perceives just by setting robot, health or levelOver.
    senses.body = [this]() -> std::optional<BotBody> {
      BotBody b;
      b.object = robot->gameObject();
      b.position = robot->transform().position();
      b.yaw = robot->yaw;
      b.viewForward = bot::ForwardOf(robot->yaw);
      b.answers = robot->answers;
      return b;
    };
    senses.health = [this]() -> std::optional<float> { return health; };
    // These match the names the tests give when adding handlers, as in onClick.Add("fly", ...),
    // not the names of the button objects.
    senses.controls.fly = {"fly"};
    senses.controls.fire = "fire";
    senses.controls.autoAim = "aim";
    senses.controls.rocket = "rocket";
    senses.levelOver = [this] { return levelOver; };
    // Passed on only once every sense is filled in.
    runner.AddCommands(std::make_shared<BotScriptCommands>(senses));
  }
  // Input is shared by the whole process, so a stick still held at the end of one test would
  // otherwise steer the robot of the next.
  ~BotPlay() override { Input::Reset(); }

  GameObject* Spot(const char* name, Vector3 at, const char* tag = "Untagged") {
    auto* o = GameObject::Create(name);
    o->transform().SetPosition(at);
    o->tag = tag;
    return o;
  }

  // Runs the script to its end (or for `seconds`), calling `each` before every frame.
  void Play(const std::string& script, double seconds = 60.0,
            const std::function<void()>& each = {}) {
    // A failed load returns from Play only; the calling test goes on to its own checks.
    std::string error;
    ASSERT_TRUE(runner.LoadText(script, "play.txt", error)) << error;
    tw.Frame();  // the first frame of the scene comes before the script
    // The limit keeps a script that never finishes from hanging the test. Reaching it only ends
    // the loop; the tests judge the run by failed() and the log.
    const double end = Time::unscaledTime + seconds;
    while (!runner.done() && Time::unscaledTime < end) {
      // The order matters: the test's change comes first so that the bot sees it in this frame,
      // and the bot sets its input before the frame in which the robot reads it.
      if (each) each();
      runner.BeforeFrame();
      tw.Frame();
    }
  }

  // Measured on the ground plane, so a difference in height does not count.
  float DistanceTo(const GameObject* o) const {
    return bot::HorizontalDistance(robot->transform().position(), o->transform().position());
  }

  StickWalker* robot = nullptr;
  float health = 1.f;
  bool levelOver = false;
  // Declared after the fields that the senses read, so it and its commands are destroyed before
  // them.
  ScriptRunner runner{RunStateAccess{}};
};

TEST_F(BotPlay, WalksToATargetBehindItAndLetsGoOfTheStick) {
  GameObject* target = Spot("Target", {-10.f, 0.f, -6.f});
  float walked = 0.f;
  Vector3 last{0.f};
  // Adds up the steps between frames. The straight way is sqrt(136) = 11.7 m, so the check below
  // allows 12.8 m, too little for a wide arc while turning.
  Play("walkto Target 20\n", 60.0, [&] {
    walked += math::Distance(last, robot->transform().position());
    last = robot->transform().position();
  });
  EXPECT_EQ(runner.failed(), 0);
  EXPECT_LE(DistanceTo(target), 1.f);
  EXPECT_GT(DistanceTo(target), 0.f);
  // Straight there: the stick moved it that way from the first frame.
  EXPECT_LT(walked, 1.1f * std::hypot(10.f, 6.f));
  // It turned to walk forwards, as a player does, rather than backing all the way.
  EXPECT_LE(std::fabs(math::DeltaAngle(robot->yaw, bot::Bearing(Vector3{0.f}, {-10.f, 0.f, -6.f}))),
            15.f);
  // Zero on all three axes shows that the bot let go; a command that ended without this would
  // leave the robot walking.
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0.f);
  EXPECT_EQ(Input::GetAxis("Horizontal_Touch"), 0.f);
  EXPECT_TRUE(Log::Contains("play.txt line 1: walkto Target: done after"));
}

TEST_F(BotPlay, WithinStopsThatFarAway) {
  GameObject* target = Spot("Target", {0.f, 0.f, 20.f});
  Play("walkto Target within 5 20\n");
  EXPECT_EQ(runner.failed(), 0);
  EXPECT_LE(DistanceTo(target), 5.f);
  // The lower bound shows that it stopped on reaching the distance and did not walk on toward the
  // target.
  EXPECT_GT(DistanceTo(target), 4.f);
}

// The decoy is closest at 1.4 m but has another tag, so the enemy at 6 m must win over the one at
// 25 m.
TEST_F(BotPlay, NearestTagGoesToTheNearerOneAndOnWhenItGoes) {
  GameObject* near = Spot("Near", {6.f, 0.f, 0.f}, "Enemy");
  GameObject* far = Spot("Far", {0.f, 0.f, 25.f}, "Enemy");
  Spot("Decoy", {1.f, 0.f, 1.f}, "Civilian");
  Play("walkto nearest Enemy within 2 20\n");
  EXPECT_EQ(runner.failed(), 0);
  EXPECT_LE(DistanceTo(near), 2.f);
  EXPECT_GT(DistanceTo(far), 20.f);
}

// A target that was seen and then vanishes counts as reached, and the script goes on to its next
// line. One that was never seen fails the run instead.
TEST_F(BotPlay, AMoveEndsWhenItsTargetGoesAway) {
  GameObject* ring = Spot("Ring", {0.f, 0.f, 40.f});
  Play("walkto Ring 30\nreport\n", 60.0, [&] {
    // Two seconds at 3 m/s cover about 6 m, so the robot is still some 34 m away when the ring
    // goes, far from arriving by itself.
    if (Time::unscaledTime > 2.0) ring->SetActive(false);
  });
  EXPECT_EQ(runner.failed(), 0);
  EXPECT_TRUE(Log::Contains("walkto Ring: done after"));
  EXPECT_TRUE(Log::Contains("(Ring went away)"));
  EXPECT_TRUE(Log::Contains("report: "));
  EXPECT_GT(DistanceTo(ring), 20.f) << "it stopped where it was";
}

// Losing the controls on the way ends the move as done, not as failed, and the stick must be
// released even though the robot no longer listens to it.
TEST_F(BotPlay, AMoveEndsWhenTheGameTakesTheControls) {
  Spot("Hospital", {0.f, 0.f, 40.f});
  Play("walkto Hospital 30\n", 60.0, [&] {
    if (Time::unscaledTime > 1.0) robot->answers = false;
  });
  EXPECT_EQ(runner.failed(), 0);
  EXPECT_TRUE(Log::Contains("(the game took the controls)"));
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
}

TEST_F(BotPlay, ATargetNeverSeenFailsNamingItAndEndsTheRun) {
  Play("walkto Nowhere 1\nreport\n");
  // The run is over although the report line was never reached: a failed bot command drops the
  // rest of the script.
  EXPECT_TRUE(runner.done());
  EXPECT_EQ(runner.failed(), 1);
  EXPECT_TRUE(
      Log::Contains("play.txt line 1: walkto Nowhere: not there after 1 s: waiting at "
                    "(0.0, 0.0, 0.0); Nowhere is not to be seen"));
  EXPECT_FALSE(Log::Contains("report: ")) << "nothing after a failed bot command runs";
}

TEST_F(BotPlay, AWalkThatRunsOutOfTimeSaysWhereItGotTo) {
  // At 3 m/s the robot covers about 6 of the 100 m in the time allowed, so it must fail while
  // still walking.
  Spot("Far", {0.f, 0.f, 100.f});
  Play("walkto Far 2\n");
  EXPECT_EQ(runner.failed(), 1);
  EXPECT_TRUE(
      Log::Contains("play.txt line 1: walkto Far: not there after 2 s: walking straight at"));
  EXPECT_TRUE(Log::Contains("m from Far at (0.0, 0.0, 100.0)"));
}

TEST_F(BotPlay, FaceTurnsTheRobotOnTheSpot) {
  GameObject* target = Spot("Target", {-5.f, 0.f, -5.f});
  Play("face Target 10\n");
  EXPECT_EQ(runner.failed(), 0);
  // The bearing from the origin to (-5, -5) is -135 degrees, and face may stop up to 3 degrees off
  // it.
  EXPECT_LE(std::fabs(math::DeltaAngle(robot->yaw, -135.f)), 3.f);
  EXPECT_LT(math::Distance(robot->transform().position(), Vector3{0.f}), 0.5f)
      << "it turned rather than walked";
  (void)target;
}

// A count check passes at the target and past it, and fails one short of it, on another total
// or on a label that is no count.
TEST_F(BotPlay, ExpectCountWantsAtLeastTheTarget) {
  struct Case {
    const char* shown;
    bool passes;
  };
  // The script asks for 4/4. 5/4 passes because the count may run past its total, while 4/5 fails
  // on the total although its count is high enough. 0/0 must not pass as a finished count.
  const Case cases[] = {{"4/4", true},  {"5/4", true},  {"3/4", false},
                        {"4/5", false}, {"0/0", false}, {"four", false}};
  auto* label = Element("Count", {0, 0}, {100, 40});
  auto* text = label->AddComponent<Text>();
  for (const Case& c : cases) {
    text->text = c.shown;
    // A runner for each label, so that failed() speaks for this case alone.
    ScriptRunner check{RunStateAccess{}};
    std::string error;
    ASSERT_TRUE(check.LoadText("expect count Count 4/4\n", "count.txt", error)) << error;
    tw.Frame();
    while (!check.done()) {
      check.BeforeFrame();
      tw.Frame();
    }
    EXPECT_EQ(check.failed(), c.passes ? 0 : 1) << c.shown;
  }
}

TEST_F(BotPlay, UntilWaitsForWhatTheScreenShows) {
  GameObject* later = Spot("Later", {0.f, 0.f, 0.f});
  later->SetActive(false);
  auto* label = Element("Label", {0, 0}, {100, 40});
  label->AddComponent<Text>()->text = "waiting";
  // The three waits cover a change that comes in time, a condition that holds at once and one that
  // never comes. No object called Gone exists, and that counts as inactive, so the second wait
  // takes 0.0 s.
  Play("until active Later 3\nuntil inactive Gone 1\nuntil text Label done 0.5\nreport\n", 60.0,
       [&] {
         if (Time::unscaledTime > 1.0) later->SetActive(true);
       });
  EXPECT_TRUE(Log::Contains("play.txt line 1: until active Later: done after 1.0 s"));
  EXPECT_TRUE(Log::Contains("play.txt line 2: until inactive Gone: done after 0.0 s"));
  EXPECT_EQ(runner.failed(), 1);
  EXPECT_TRUE(
      Log::Contains("play.txt line 3: until text Label \"done\": not so after 0.5 s: "
                    "found \"waiting\""));
}

TEST_F(BotPlay, UntilHealthBelowWatchesTheHealthBar) {
  // The bar loses 0.1 a second, so it falls below 0.75 just after 2.5 s. The second wait then has
  // 1 s, up to about 3.5 s, when the bar is near 0.65 and is reported as 0.6.
  Play("until health below 0.75 5\nuntil health below 0.1 1\n", 60.0,
       [&] { health = std::max(0.f, 1.f - 0.1f * static_cast<float>(Time::unscaledTime)); });
  EXPECT_TRUE(Log::Contains("play.txt line 1: until health below 0.75: done after"));
  EXPECT_EQ(runner.failed(), 1);
  EXPECT_TRUE(
      Log::Contains("play.txt line 2: until health below 0.1: not so after 1 s: found "
                    "the health bar at 0.6"));
}

TEST_F(BotPlay, ReportGivesTheHealthBarAndTheLowestItShowed) {
  // A hit takes the bar to 0.4 for a moment; a cleared wave heals it back to 0.9.
  Play("until health below 0.5 5\nwait 1\nreport\n", 60.0, [&] {
    // The wait ends in the dip that starts at 1 s, and the one-second pause carries the report
    // past the healing at 1.5 s. It must therefore show 90% now and still remember 40%.
    health = Time::unscaledTime < 1.0 ? 1.f : Time::unscaledTime < 1.5 ? 0.4f : 0.9f;
  });
  EXPECT_EQ(runner.failed(), 0);
  EXPECT_TRUE(Log::Contains("game time, health 90% (lowest 40%)"));
}

TEST_F(BotPlay, HoldFireHoldsTheButtonForItsTimeThenLetsGo) {
  Button* fire = MakeButton("Fire", {1000, 100}, {120, 120});
  // -1 means the event never came, so a button that was never pressed is caught before the times
  // are subtracted.
  double downAt = -1.0, upAt = -1.0;
  fire->onPress.Add("fire", [&] { downAt = Time::unscaledTime; });
  fire->onRelease.Add("fire", [&] { upAt = Time::unscaledTime; });
  Play("holdfire 1.5\n");
  EXPECT_EQ(runner.failed(), 0);
  ASSERT_GE(downAt, 0.0);
  EXPECT_NEAR(upAt - downAt, 1.5, 0.05);
  EXPECT_FALSE(fire->pressed());
}

TEST_F(BotPlay, HoldFireWithoutAFireButtonFails) {
  Play("holdfire 1\n");
  EXPECT_EQ(runner.failed(), 1);
  EXPECT_TRUE(Log::Contains("play.txt line 1: holdfire 1: no fire button on screen"));
}

// Two enemies: a far one ahead, and then one that comes out behind the robot within the guns'
// reach. Each falls after half a second of fire; the level ends once both are down.
TEST_F(BotPlay, HoldFireAtATargetClosesInTurnsToEachEnemyAndFiresUntilTheLevelEnds) {
  GameObject* ahead = Spot("Ahead", {0.f, 0.f, 45.f}, "Enemy");
  GameObject* behind = Spot("Behind", {0.f, 0.f, 0.f}, "Enemy");
  behind->SetActive(false);
  // Three separate buttons, since the bot fires, uses auto aim and launches rockets each through
  // its own control.
  Button* fire = MakeButton("Fire", {1000, 100}, {120, 120});
  Button* aim = MakeButton("Aim", {800, 100}, {100, 100});
  Button* rocket = MakeButton("Rocket", {900, 250}, {100, 100});
  int aims = 0, rockets = 0, framesHeldOffTarget = 0;
  float closestToAhead = 1e9f;
  double firedAt = -1.0;
  // The handler does nothing; it is there to bind the name "fire" to the button, which is how the
  // bot finds it.
  fire->onPress.Add("fire", [] {});
  aim->onClick.Add("aim", [&] { ++aims; });
  // The button is never made ready again, so the single rocket expected below shows that the bot
  // leaves it alone while it reloads.
  rocket->onClick.Add("rocket", [&] {
    ++rockets;
    rocket->interactable = false;  // reloading
  });
  // This callback is the game's side of the fight: it notes how the bot behaves, then lets the
  // enemies fall. It runs before the bot acts in each frame, so it judges the button and heading
  // left by the frame before.
  Play("holdfire 60 at nearest Enemy\nreport\n", 70.0, [&] {
    closestToAhead = std::min(closestToAhead, DistanceTo(ahead));
    // Behind starts out inactive at z = 0, so its position tells whether it has come out yet;
    // without that test its hidden start could be taken for its fall.
    levelOver =
        !ahead->activeSelf() && !behind->activeSelf() && behind->transform().position().z != 0.f;
    // When Ahead falls, the next target stands straight behind the robot, about 180 degrees off.
    // The bot has just one frame to let go of the button before this counts against it.
    if (!levelOver && fire->pressed()) {
      GameObject* target = ahead->activeSelf() ? ahead : behind;
      const float off = math::DeltaAngle(
          robot->yaw, bot::Bearing(robot->transform().position(), target->transform().position()));
      if (std::fabs(off) > 15.f) ++framesHeldOffTarget;
    }
    // Letting go resets the clock, so an enemy falls only to half a second of unbroken fire.
    if (!fire->pressed()) {
      firedAt = -1.0;
      return;
    }
    if (firedAt < 0.0) firedAt = Time::unscaledTime;
    if (Time::unscaledTime - firedAt < 0.5) return;
    // Cleared so that the second enemy needs half a second of its own.
    firedAt = -1.0;
    if (!ahead->activeSelf()) {
      behind->SetActive(false);
      return;
    }
    ahead->SetActive(false);
    // At 20 m the new enemy is already within reach, so the bot has to turn round but need not
    // walk.
    behind->transform().SetPosition(robot->transform().position() - Vector3{0.f, 0.f, 20.f});
    behind->SetActive(true);
  });
  EXPECT_EQ(runner.failed(), 0);
  EXPECT_FALSE(ahead->activeSelf());
  EXPECT_FALSE(behind->activeSelf());
  // It walked up to the guns' reach, not all the way.
  EXPECT_LT(closestToAhead, 28.5f);
  EXPECT_GT(closestToAhead, 15.f);
  EXPECT_EQ(framesHeldOffTarget, 0) << "the fire button is held only facing the target";
  EXPECT_GE(aims, 1);
  EXPECT_EQ(rockets, 1) << "a rocket only while its button is ready";
  EXPECT_FALSE(fire->pressed());
  EXPECT_EQ(Input::GetAxis("Vertical"), 0.f);
  EXPECT_TRUE(Log::Contains("holdfire 60 at nearest Enemy: done after"));
  EXPECT_TRUE(Log::Contains("(the level ended)"));
  EXPECT_LT(Time::unscaledTime, 40.0) << "it ended with the level, not its time";
}

TEST_F(BotPlay, HoldFireAtATargetWaitsWhileTheGameHasTheControlsAndFailsWithoutGuns) {
  Spot("Gunman", {0.f, 0.f, 10.f}, "Enemy");
  Button* fire = MakeButton("Fire", {1000, 100}, {120, 120});
  int presses = 0;
  fire->onPress.Add("fire", [&] { ++presses; });
  // The controls stay away for the whole command. Waiting out its 2 s is no failure, but the
  // button must not be touched, although the enemy is only 10 m off.
  robot->answers = false;  // a cut scene
  Play("holdfire 2 at nearest Enemy\n");
  EXPECT_EQ(runner.failed(), 0);
  EXPECT_EQ(presses, 0);

  fire->gameObject()->SetActive(false);  // a rescue: no guns
  robot->answers = true;
  // The first runner has finished its script, so the second half gets one of its own, with senses
  // cut down to a body and a fire control.
  ScriptRunner again{RunStateAccess{}};
  BotSenses senses;
  senses.body = [this]() -> std::optional<BotBody> {
    BotBody b;
    b.position = robot->transform().position();
    b.yaw = robot->yaw;
    return b;
  };
  senses.controls.fire = "fire";
  again.AddCommands(std::make_shared<BotScriptCommands>(senses));
  std::string error;
  ASSERT_TRUE(again.LoadText("holdfire 2 at nearest Enemy\n", "rescue.txt", error)) << error;
  // 200 frames are about 3.3 s, longer than the 2 s of the command, so the loop has room for it to
  // end and still cannot run for ever.
  for (int i = 0; i < 200 && !again.done(); ++i) {
    again.BeforeFrame();
    tw.Frame();
  }
  EXPECT_EQ(again.failed(), 1);
  EXPECT_TRUE(
      Log::Contains("rescue.txt line 1: holdfire 2 at nearest Enemy: no fire button to "
                    "fight with: no control bound to fire on screen"));
}

TEST_F(BotPlay, TheBotTapsOnlyAButtonAPlayerCouldReach) {
  Spot("Pad", {0.f, 0.f, 30.f});
  Button* fly = MakeButton("Fly", {1100, 300}, {120, 120});
  int taps = 0;
  fly->onClick.Add("fly", [&] { ++taps; });
  // Under a dialog the fly button cannot be pressed: the take-off never comes.
  GameObject* dialog = Element("Dialog", {0, 0}, {1280, 720});
  // The image covers the whole canvas and was made after the button, so it lies over it and takes
  // the press; the failure message must name both.
  dialog->AddComponent<Image>();
  Play("flyto Pad 1\n");
  EXPECT_EQ(taps, 0);
  EXPECT_TRUE(
      Log::Contains("flyto Pad: not there after 1 s: taking off at (0.0, 0.0, 0.0), 30.0 "
                    "m from Pad at (0.0, 0.0, 30.0); 'Canvas/Fly' is covered by "
                    "'Canvas/Dialog'"));
}

TEST_F(BotPlay, TheBotTapsTheFlyButtonToTakeOff) {
  Spot("Pad", {0.f, 0.f, 30.f});
  Button* fly = MakeButton("Fly", {1100, 300}, {120, 120});
  int taps = 0;
  fly->onClick.Add("fly", [&] { ++taps; });
  // The stand-in robot never takes off: a tap a second, no faster.
  Play("flyto Pad 2.5\n");
  // Taps at about 0, 1 and 2 s fit into the 2.5 s. A tap in every frame would give about 150.
  EXPECT_EQ(taps, 3);
  EXPECT_TRUE(Log::Contains("flyto Pad: not there after 2.5 s: taking off"));
}

}  // namespace
}  // namespace mc::test
