// The five incidents: each staged scene runs on its own clock, swaps its dummies for the playable
// objects, shows the victim's pick-up volume, stops its music and ends with the objective.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/AnimContent.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/motion/PathMover.h"
#include "game/missions/AccidentHandler.h"
#include "game/missions/AmbulanceHandler.h"
#include "game/missions/PersonHitHandler.h"
#include "game/missions/RoofTopFireHandler.h"
#include "game/missions/petrolPumpBlastHandler.h"
#include "tests/game/missions/MissionFixture.h"

namespace mc::test {
namespace {

// The objective events of the five classes, behind one face.
struct ObjectiveLog {
  // The logs are held and deleted through a unique_ptr to this base, which needs a virtual
  // destructor.
  virtual ~ObjectiveLog() = default;
  virtual const std::vector<double>& times() const = 0;
};
// Each handler class has a static event of its own. The decltype takes whatever type that event
// has, so the table can treat all five alike through ObjectiveLog.
template <class H>
struct ObjectiveLogOf : ObjectiveLog {
  // The subscription is made when the log is constructed, so a log must be created before its
  // script is enabled.
  Raises<decltype(H::ShowLevelObjective)> raised{H::ShowLevelObjective};
  const std::vector<double>& times() const override { return raised.times; }
};

// One builder per incident, each returning a script that is wired but not running. They are public
// because the lambdas of kIncidents, which stand outside the class, call them.
class IncidentMissions : public MissionTest {
 protected:
  // One sound manager serves the whole test, even when a loop builds several scenes one after
  // another.
  IncidentMissions() { sound = MakeSound(); }

 public:
  // The scenes, each with its script inactive.
  PathMover* Mover(GameObject* o, float length, float speed = 5.f) {
    auto* mover = o->AddComponent<PathMover>();
    // A straight run along z. The builder does not start it; that is left to the script or to
    // playOnStart.
    mover->SetPath(Path({{0.f, 0.f, 0.f}, {0.f, 0.f, length}}, false));
    mover->speed = speed;
    return mover;
  }

  // What the cut scene shows starts active and what replaces it starts hidden, so every swap at
  // the end is visible to the tests. The same holds for the other builders.
  AccidentHandler* Accident(float timeDelay = 1.f, float timeOfHit = 2.f) {
    auto* a = Obj("Accident", nullptr, false)->AddComponent<AccidentHandler>();
    a->timeDelay = timeDelay;
    a->timeOfHit = timeOfHit;
    a->fastCar = Obj("FastCar");
    a->slowCar = Obj("SlowCar");
    // 40 units at speed 5 last 8 s, well beyond the crash, so the slow car does not run out of
    // path before it.
    Mover(a->slowCar.get(), 40.f);
    a->hitParticle = Obj("Sparks", nullptr, false);
    a->dyingPerson = Obj("DyingPerson", nullptr, false);
    a->damagedCar = Obj("Wreck", nullptr, false);
    a->cutSceneCam = Obj("CutSceneCam");
    a->dummySpot = Obj("PickUp", nullptr, false);
    return a;
  }
  AmbulanceHandler* Ambulance() {
    auto* a = Obj("Ambulance", nullptr, false)->AddComponent<AmbulanceHandler>();
    a->patient = Obj("Patient", nullptr, false);
    a->ambulanceDriver = Obj("Driver", nullptr, false);
    a->cutSceneCam = Obj("CutSceneCam");
    a->pickingSpot = Obj("PickUp", nullptr, false);
    a->dummyAmbulance = Obj("Parked", nullptr, false);
    // 200 units at speed 5 last 40 s against a scene of 8.8 s, so a halt is the script's doing and
    // not the end of the path.
    a->ambulance = Mover(Obj("Moving"), 200.f);
    // The ambulance drives off by itself; the script's part is to interrupt it.
    a->ambulance->playOnStart = true;
    return a;
  }
  RoofTopFireHandler* RoofTopFire(float delay = 6.f) {
    auto* r = Obj("RoofTopFire", nullptr, false)->AddComponent<RoofTopFireHandler>();
    r->delay = delay;
    r->pickingPoint = Obj("PickUp", nullptr, false);
    r->cutSceneCam = Obj("CutSceneCam");
    r->dummyAmbulance = Obj("ArrivingAmbulance");
    r->dummyFireCar = Obj("ArrivingFireEngine");
    r->realAmbulance = Obj("Ambulance", nullptr, false);
    r->realFireCar = Obj("FireEngine", nullptr, false);
    r->characters = Obj("Crew", nullptr, false);
    return r;
  }
  PersonHitHandler* PersonHit(float walkingDelay = 1.f, float hitDelay = 3.f) {
    auto* p = Obj("PersonHit", nullptr, false)->AddComponent<PersonHitHandler>();
    p->walkingDelay = walkingDelay;
    p->hitDelay = hitDelay;
    p->walkingPerson = Person("Walker");
    // 30 units at speed 1.4 last over 21 s, so the walker is still on the way when the hit comes
    // after 3 s.
    Mover(p->walkingPerson.get(), 30.f, 1.4f);
    // The animator supplies the Stumble flag, through which the test sees the fall.
    p->walkingPerson->AddComponent<Animator>(AnimContent::Controller("person"));
    p->pickingSpot = Obj("PickUp", nullptr, false);
    p->cutSceneCam = Obj("CutSceneCam");
    GameObject* car = Obj("Car");
    for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
      GameObject* w = Person(wheel, car, {"spin"});
      // Person leaves its clips at rest, so the wheels are set spinning here; otherwise there
      // would be nothing for the hit to stop.
      w->GetComponent<Animation>()->Play("spin");
      p->wheelAnims.push_back(w->GetComponent<Animation>());
    }
    p->realInjuredPerson = Obj("Victim", nullptr, false);
    // Active at first, so that the test can watch the script take it away and bring it back.
    p->trafficCar = Obj("TrafficCar");
    return p;
  }
  petrolPumpBlastHandler* PetrolPump() {
    auto* b = Obj("PetrolPump", nullptr, false)->AddComponent<petrolPumpBlastHandler>();
    b->explosionParticles = Obj("Explosion", nullptr, false);
    b->repairedCar = Obj("Car");
    b->damagedCar = Obj("BurntCar", nullptr, false);
    b->pickingSpot = Obj("PickUp", nullptr, false);
    b->cutSceneCam = Obj("CutSceneCam");
    return b;
  }

 protected:
  SoundManager* sound = nullptr;
};

// What all five have in common.
struct Incident {
  const char* name;
  // The table is built before any fixture exists, so the builder gets the running test as an
  // argument.
  std::function<Behaviour*(IncidentMissions&)> build;
  // A factory and not a log, so that the subscription is made within the case and ends with it.
  std::function<std::unique_ptr<ObjectiveLog>()> listen;
  Ref<AudioSource> SoundManager::*music;
  double length;       // seconds from the start to the objective
  bool onEveryEnable;  // the accident replays; the others run once per object
  // The handlers name these objects differently, hence an accessor per row. Its static_cast is
  // valid only for a script made by the build of the same row.
  GameObject* (*pickUp)(Behaviour*);
  GameObject* (*camera)(Behaviour*);
};

template <class H>
std::unique_ptr<ObjectiveLog> Listen() {
  return std::make_unique<ObjectiveLogOf<H>>();
}

const Incident kIncidents[] = {
    {"car accident", [](IncidentMissions& t) -> Behaviour* { return t.Accident(1.f, 2.f); },
     Listen<AccidentHandler>, &SoundManager::cutScene1, 1.0 + 2.0 + 1.0, true,
     [](Behaviour* b) { return static_cast<AccidentHandler*>(b)->dummySpot.get(); },
     [](Behaviour* b) { return static_cast<AccidentHandler*>(b)->cutSceneCam.get(); }},
    {"ambulance", [](IncidentMissions& t) -> Behaviour* { return t.Ambulance(); },
     Listen<AmbulanceHandler>, &SoundManager::cutScene3, 5.0 + 0.4 + 0.4 + 3.0, false,
     [](Behaviour* b) { return static_cast<AmbulanceHandler*>(b)->pickingSpot.get(); },
     [](Behaviour* b) { return static_cast<AmbulanceHandler*>(b)->cutSceneCam.get(); }},
    {"rooftop fire", [](IncidentMissions& t) -> Behaviour* { return t.RoofTopFire(6.f); },
     Listen<RoofTopFireHandler>, &SoundManager::cutScene3, 6.0, false,
     [](Behaviour* b) { return static_cast<RoofTopFireHandler*>(b)->pickingPoint.get(); },
     [](Behaviour* b) { return static_cast<RoofTopFireHandler*>(b)->cutSceneCam.get(); }},
    {"person hit", [](IncidentMissions& t) -> Behaviour* { return t.PersonHit(1.f, 3.f); },
     Listen<PersonHitHandler>, &SoundManager::cutScene4, 1.0 + 3.0 + 6.0, false,
     [](Behaviour* b) { return static_cast<PersonHitHandler*>(b)->pickingSpot.get(); },
     [](Behaviour* b) { return static_cast<PersonHitHandler*>(b)->cutSceneCam.get(); }},
    {"petrol-pump blast", [](IncidentMissions& t) -> Behaviour* { return t.PetrolPump(); },
     Listen<petrolPumpBlastHandler>, &SoundManager::cutScene2, 5.0, false,
     [](Behaviour* b) { return static_cast<petrolPumpBlastHandler*>(b)->pickingSpot.get(); },
     [](Behaviour* b) { return static_cast<petrolPumpBlastHandler*>(b)->cutSceneCam.get(); }},
};

TEST_F(IncidentMissions, EachStagedSceneEndsWithTheVictimsPickUpAndTheObjective) {
  for (const Incident& c : kIncidents) {
    SCOPED_TRACE(c.name);
    Behaviour* script = c.build(*this);
    GameObject* pickUp = c.pickUp(script);
    GameObject* camera = c.camera(script);
    // The log is created while the script is still inactive, so no early objective can slip past
    // it.
    auto objective = c.listen();
    script->gameObject()->SetActive(true);
    const double start = Time::time;
    w.Frame();  // the scripts that wait for their start have started now
    EXPECT_TRUE((sound->*c.music)->isPlaying());

    // The time that the first frame took is subtracted, so this stops 0.06 s before the end
    // whatever a frame lasts. For the rooftop fire that is 5.94 s, and the next run ends at 6.06
    // s.
    Run(c.length - 0.06 - (Time::time - start));
    EXPECT_TRUE(objective->times().empty());
    EXPECT_TRUE(camera->activeSelf());
    EXPECT_FALSE(pickUp->activeSelf());
    EXPECT_TRUE((sound->*c.music)->isPlaying());

    Run(0.12);
    // The exact count also rules out a scene that raises its objective twice.
    ASSERT_EQ(objective->times().size(), 1u);
    EXPECT_NEAR(objective->times()[0] - start, c.length, 0.05);
    EXPECT_FALSE(camera->activeSelf());
    EXPECT_TRUE(pickUp->activeSelf());
    // This holds for a paused source as well as a stopped one. The ambulance and the rooftop fire
    // share cutScene3, so the first must have silenced it for the second one's checks to mean
    // anything.
    EXPECT_FALSE((sound->*c.music)->isPlaying());

    // Off and on again: only the accident plays a second time.
    script->gameObject()->SetActive(false);
    script->gameObject()->SetActive(true);
    // Long enough for a complete second showing, so a count that stays at 1 means that the scene
    // did not restart.
    Run(c.length + 0.5);
    EXPECT_EQ(objective->times().size(), c.onEveryEnable ? 2u : 1u);
  }
}

TEST_F(IncidentMissions, TheAccidentCrashesOnTheSlowCarsClock) {
  AccidentHandler* a = Accident(1.f, 2.f);
  auto* slow = a->slowCar->GetComponent<PathMover>();
  a->gameObject()->SetActive(true);
  EXPECT_TRUE(sound->carEngine->isPlaying());
  Run(0.95);
  EXPECT_FALSE(slow->moving());
  Run(0.1);  // 1.05 s: off it goes
  EXPECT_TRUE(slow->moving());
  Run(1.4);  // 2.45 s: the crash sound is due at timeDelay + timeOfHit - 0.5
  EXPECT_FALSE(sound->carCrash->isPlaying());
  Run(0.1);
  // 2.55 s: the crash is heard at 1 + 2 - 0.5 = 2.5 s, half a second ahead of the sparks, and the
  // engine falls silent with it.
  EXPECT_TRUE(sound->carCrash->isPlaying());
  EXPECT_FALSE(sound->carEngine->isPlaying());
  EXPECT_FALSE(a->hitParticle->activeSelf());
  Run(0.5);  // 3.05 s: the sparks at timeOfHit after the start
  EXPECT_TRUE(a->hitParticle->activeSelf());
  EXPECT_TRUE(a->fastCar->activeSelf());
  Run(1.0);  // 4.05 s: the wreck and the dying person in place of the cars
  EXPECT_FALSE(a->hitParticle->activeSelf());
  EXPECT_FALSE(a->fastCar->activeSelf());
  EXPECT_FALSE(a->slowCar->activeSelf());
  EXPECT_TRUE(a->damagedCar->activeSelf());
  EXPECT_TRUE(a->dyingPerson->activeSelf());
}

TEST_F(IncidentMissions, AHitSoonerThanHalfASecondSoundsAsTheSlowCarStarts) {
  // The crash sound would be due 0.3 - 0.5 = -0.2 s after the slow car starts. A wait below zero
  // shrinks to a single frame and does not move the sound ahead of the start.
  AccidentHandler* a = Accident(1.f, 0.3f);
  auto* slow = a->slowCar->GetComponent<PathMover>();
  a->gameObject()->SetActive(true);
  Run(0.95);
  // At 0.95 s the slow car has not left yet, so the negative wait must not have brought the sound
  // forward.
  EXPECT_FALSE(sound->carCrash->isPlaying());
  while (!slow->moving()) w.Frame();
  EXPECT_FALSE(sound->carCrash->isPlaying());
  w.Frame();
  EXPECT_TRUE(sound->carCrash->isPlaying());
}

// The changes fall at 5.0, 5.2, 5.4, 5.6 and 5.8 s: pause, roll, pause, roll, halt. Each check
// stands about 0.05 s past the change it looks for.
TEST_F(IncidentMissions, TheAmbulanceStuttersTwiceThenHalts) {
  AmbulanceHandler* a = Ambulance();
  a->gameObject()->SetActive(true);
  // This frame lets the script start, and the times below are counted from about here.
  w.Frame();
  Run(4.95);
  EXPECT_TRUE(a->ambulance->moving());
  EXPECT_FALSE(a->ambulance->paused());
  EXPECT_FALSE(sound->ignitionFailure->isPlaying());
  Run(0.1);  // 5.05 s: the first stutter
  EXPECT_TRUE(a->ambulance->paused());
  EXPECT_TRUE(sound->ignitionFailure->isPlaying());
  Run(0.2);  // 5.25 s: rolling again
  EXPECT_FALSE(a->ambulance->paused());
  Run(0.2);  // 5.45 s: the second stutter, as long as the first
  EXPECT_TRUE(a->ambulance->paused());
  Run(0.1);  // 5.55 s
  EXPECT_TRUE(a->ambulance->paused());
  Run(0.1);  // 5.65 s: rolling for the last time
  EXPECT_FALSE(a->ambulance->paused());
  EXPECT_TRUE(a->ambulance->moving());
  Run(0.2);  // 5.85 s: halted for good
  // A halt differs from a stutter: the mover is no longer moving at all, where the stutters only
  // paused it.
  EXPECT_FALSE(a->ambulance->moving());
  EXPECT_FALSE(sound->ignitionFailure->isPlaying());
  // The distance is kept so that a halted ambulance that creeps on during the last 3 s would be
  // noticed.
  const float stoppedAt = a->ambulance->distance();
  Run(3.0);  // 8.85 s: the crew is out and the moving ambulance gone
  EXPECT_FLOAT_EQ(a->ambulance->distance(), stoppedAt);
  EXPECT_FALSE(a->ambulance->gameObject()->activeSelf());
  for (const Ref<GameObject>& shown : {a->patient, a->ambulanceDriver, a->dummyAmbulance})
    EXPECT_TRUE(shown->activeSelf()) << shown->name;
}

TEST_F(IncidentMissions, ThePersonIsKnockedDownWhereTheWalkEnds) {
  PersonHitHandler* p = PersonHit(1.f, 3.f);
  // The street's car keeps away from the start.
  EXPECT_TRUE(p->trafficCar->activeSelf());
  p->gameObject()->SetActive(true);
  // No frame has run yet, so the car is taken away during the enabling itself.
  EXPECT_FALSE(p->trafficCar->activeSelf());
  w.Frame();
  // PersonHit does not fill in these two; the script finds them itself by its first frame. The
  // assertions stop the test before a missing one is used below.
  ASSERT_TRUE(p->walkingPersonMovement);
  ASSERT_TRUE(p->walk);
  Run(0.9);
  EXPECT_FALSE(p->walkingPersonMovement->moving());
  Run(0.2);  // 1.1 s
  EXPECT_TRUE(p->walkingPersonMovement->moving());
  EXPECT_FALSE(p->walk->GetBool("Stumble"));
  // The hit is due at 1 + 3 = 4 s. Just before it the walker makes no sound and the wheels still
  // turn; just after it the walk has ended, the fall has begun and the wheels stand.
  Run(2.8);  // 3.9 s
  EXPECT_FALSE(sound->ouch->isPlaying());
  for (const Ref<Animation>& wheel : p->wheelAnims) EXPECT_TRUE(wheel->isPlaying());
  Run(0.2);  // 4.1 s: hit
  EXPECT_FALSE(p->walkingPersonMovement->moving());
  EXPECT_TRUE(p->walk->GetBool("Stumble"));
  EXPECT_TRUE(sound->ouch->isPlaying());
  for (const Ref<Animation>& wheel : p->wheelAnims) EXPECT_FALSE(wheel->isPlaying());
  Run(6.0);  // 10.1 s: the victim in the walker's place, the street's car back
  EXPECT_FALSE(p->walkingPerson->activeSelf());
  EXPECT_TRUE(p->realInjuredPerson->activeSelf());
  EXPECT_TRUE(p->trafficCar->activeSelf());
}

TEST_F(IncidentMissions, ThePumpBlowsUpAtOnceAndTheFireMusicPausesAfterTheRescueCrewArrives) {
  // Two scenes in one test. They can overlap because the pump plays cutScene2 and the rooftop fire
  // cutScene3.
  petrolPumpBlastHandler* b = PetrolPump();
  b->gameObject()->SetActive(true);
  w.Frame();
  EXPECT_TRUE(b->explosionParticles->activeSelf());
  EXPECT_TRUE(sound->blastSound->isPlaying());
  EXPECT_TRUE(b->damagedCar->activeSelf());
  EXPECT_FALSE(b->repairedCar->activeSelf());

  // A delay of 2 s instead of the default 6 brings the crew's arrival forward, and the pause is
  // looked for 0.1 s after it.
  RoofTopFireHandler* r = RoofTopFire(2.f);
  r->gameObject()->SetActive(true);
  Run(2.1);
  // Paused, not stopped: the source keeps its place.
  EXPECT_TRUE(sound->cutScene3->isPaused());
  EXPECT_FALSE(r->dummyFireCar->activeSelf());
  // The builder left these three hidden, so finding them active proves the swap.
  for (const Ref<GameObject>& shown : {r->realAmbulance, r->realFireCar, r->characters})
    EXPECT_TRUE(shown->activeSelf()) << shown->name;
}

}  // namespace
}  // namespace mc::test
