/*
 * Builds the parts that missions share: the root object, the cut-scene camera, the rescue volumes
 * and the timed calls of a cue. A mission makes its root first, because the camera shots are read
 * in the root's frame and its victims hang under it. Fields are checked while building, but
 * whatever depends on another item (a destination, the level's pick-up point, the target of a
 * call) is queued through Link or Later and filled in once every item exists. The handlers and
 * cues made here are therefore incomplete until that queue has run.
 */
#include "game/scenes/levelcontent/MissionContent.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Minimap.h"
#include "game/flow/LevelModel.h"
#include "game/missions/GoalBeam.h"
#include "game/missions/HiestHandler.h"
#include "game/missions/PickUpHandler.h"
#include "game/missions/TriosLevelHandler.h"
#include "game/scenes/CarriedPersons.h"
#include "game/scenes/ContentFields.h"
#include "game/scenes/MissionProps.h"
#include "game/scenes/levelcontent/LevelContentItem.h"
#include "game/scenes/levelcontent/LevelScene.h"

namespace mc {

GameObject* MissionRoot(const LevelContentItem& item) {
  return item.Marker(item.NameOf(item.item()), item.PlacementOf(), item.item()["name"]);
}

float NumberOf(const ContentNode& node, const std::string& field, float fallback, float lo,
               float hi) {
  // The fallback is returned without a range check, so callers must pass one that suits them.
  if (!node.Has(field)) return fallback;
  ContentNode value = node[field];
  float f = value.Float();
  // Both ends are allowed. Written as a negation so that a NaN, which fails every comparison, is
  // refused too.
  if (!(f >= lo && f <= hi))
    value.Fail("a number from " + std::to_string(lo) + " to " + std::to_string(hi));
  return f;
}

GameObject* BuildMissionCamera(const LevelContentItem& item, GameObject* root, bool rolling) {
  ContentNode list = item.item()["camera"];
  if (list.size() == 0) list.Fail("a list of at least one shot");
  std::vector<CutSceneCamera::Shot> shots;
  const Transform& frame = root->transform();
  for (std::size_t i = 0; i < list.size(); ++i) {
    ContentNode shot = list[i];
    ExpectOnlyFields(shot, {"at", "lookAt", "seconds"});
    CutSceneCamera::Shot s;
    // Shots are stored in city coordinates, so moving the root afterwards would not move them.
    s.position = frame.TransformPoint(shot["at"].Vec3());
    s.lookAt = frame.TransformPoint(shot["lookAt"].Vec3());
    // The first shot gets 0 seconds whatever its entry says; later ones take 2 unless they give 0
    // to 60.
    s.seconds = i == 0 ? 0.f : NumberOf(shot, "seconds", 2.f, 0.f, 60.f);
    shots.push_back(s);
  }
  // The letterbox stays null when the content is built without a gameplay scene.
  GameObject* letterbox = item.scene() ? item.scene()->letterbox.get() : nullptr;
  GameObject* cam =
      BuildCutSceneCamera(&root->transform(), "CutSceneCam", std::move(shots), letterbox);
  cam->SetActive(rolling);
  return cam;
}

void AddTriggerBox(GameObject* object, const Vector3& size, const Vector3& centre) {
  auto* box = object->AddComponent<BoxCollider>();
  box->SetSize(size);
  box->SetCenter(centre);
  box->SetIsTrigger(true);
}

GameObject* BuildMissionVictim(const LevelContentItem& item, const ContentNode& fields,
                               GameObject* parent, const std::string& name) {
  // Checked here rather than in BuildRescueVolume, whose other callers may allow fields of their
  // own.
  ExpectOnlyFields(fields, {"person", "destination", "pose", "at", "yaw"});
  auto* volume = GameObject::Create(name, &parent->transform());
  BuildRescueVolume(item, fields, volume);
  // Hidden only after it is fully built; the links and finishing steps queued for it still reach
  // it through their pointers.
  volume->SetActive(false);
  return volume;
}

// The order in which children are created matters: the beam comes first and "Waiting" second,
// since BuildPersonHit fetches the waiting person with GetChild(1). Add new children after those
// two.
GameObject* BuildRescueVolume(const LevelContentItem& item, const ContentNode& fields,
                              GameObject* volume) {
  const std::string group = fields["person"].String();
  if (!IsPersonGroup(group)) {
    std::string names;
    for (const std::string& g : PersonGroupNames()) names += (names.empty() ? "" : ", ") + g;
    fields["person"].Fail("a person group (one of " + names + "), not '" + group + "'");
  }
  const std::string pose = fields.String("pose", "lying");
  if (pose != "lying" && pose != "standing") fields["pose"].Fail("lying or standing");

  const bool ownPoint = fields.Has("at");
  if (ownPoint) {
    Placement where = item.PlacementOf(fields);
    volume->transform().SetPositionAndRotation(where.position, where.rotation);
  }
  // Spans x -3 to 3, y 0 to 4 and z -1.6 to 4.4, so both the volume's origin, where the robot
  // stands, and the person 1.4 m ahead are inside.
  AddTriggerBox(volume, {6.f, 4.f, 6.f}, {0.f, 2.f, 1.4f});
  auto* handler = volume->AddComponent<PickUpHandler>();

  GameObject* beam = BuildGoalBeam(&volume->transform(), kPickUpColour);
  beam->transform().SetLocalPosition({0.f, 0.f, 1.4f});
  // An empty Ref counts as not reached.
  beam->GetComponent<GoalBeam>()->reached = [h = Ref<PickUpHandler>(handler)] {
    return h && h->once;
  };
  GameObject* waiting = GameObject::Create("Waiting", &volume->transform());
  const int people = PeopleWaitingIn(group);
  for (int i = 0; i < people; ++i) {
    GameObject* person =
        BuildPerson(PersonGroupLook(group, i), "Person" + std::to_string(i), &waiting->transform());
    // Several people lie one behind the other at z 1.4, 2.15, 2.9, or stand side by side at x 0,
    // 0.9, 1.8, turned round to face the robot's spot.
    if (pose == "lying") {
      person->transform().SetLocalPosition({0.f, 0.f, 1.4f + 0.75f * static_cast<float>(i)});
      LayDown(person);
    } else {
      person->transform().SetLocalPosition({0.9f * static_cast<float>(i), 0.f, 1.4f});
      person->transform().SetLocalRotation(math::Euler(0.f, 180.f, 0.f));
    }
    // In a group of several each person is registered separately; a single one is registered
    // through the "Waiting" object that holds it.
    RegisterPersonGroup(item.scene(), group, people > 1 ? person : waiting, &volume->transform());
  }

  if (ownPoint) {
    auto* mapPoint = GameObject::Create("MapPoint", &volume->transform());
    auto* marker = mapPoint->AddComponent<MinimapMarker>();
    marker->color = kPickUpColour;
    marker->size = 14.f;
    marker->clampToEdge = true;
    handler->mapPoint = mapPoint;
  } else {
    // At the level's pick-up point, whichever item makes it: its marker is this volume's.
    LevelModel* model = item.model();
    // The pick-up item may come later in the file, so the point is read only at the end. The
    // captures are copies because this function has returned by then. Beam and people move along,
    // having been placed relative to the volume.
    item.Later([model, volume, handler, fields] {
      GameObject* point = model->pickingPosition.get();
      if (!point) fields.Fail("an 'at' of its own, or a 'pickUp' item in the level to stand at");
      volume->transform().SetPositionAndRotation(point->transform().position(),
                                                 point->transform().rotation());
      handler->mapPoint = point;
    });
  }
  // The destination may be left out; finalSpot is then not set here.
  if (fields.Has("destination"))
    item.Link(fields["destination"], {"finalSpot", "dropOff"},
              [handler](GameObject* spot) { handler->finalSpot = spot; });
  return waiting;
}

void ReadCalls(const LevelContentItem& item, const ContentNode& list, SceneCue* cue) {
  if (list.size() == 0) list.Fail("a list of at least one call");
  for (std::size_t i = 0; i < list.size(); ++i) {
    ContentNode call = list[i];
    ExpectOnlyFields(call, {"do", "on", "after"});
    const std::string what = call["do"].String();
    if (what != "show" && what != "ShowCriminals" && what != "ShowPickingPosition")
      call["do"].Fail("one of show, ShowCriminals, ShowPickingPosition, not '" + what + "'");
    const float after = NumberOf(call, "after", 0.f, 0.f, 600.f);
    // The call takes its place in the list now, with nothing to run, so the cue keeps the order of
    // the file; the link below fills it in.
    cue->calls.push_back({after, nullptr});
    const std::size_t index = cue->calls.size() - 1;
    ContentNode on = call["on"];
    // A show shows any item; the other calls reach a mission of the kind that answers them.
    std::vector<std::string> kinds;
    // For "show" the list stays empty, which lets Link accept any kind.
    if (what == "ShowCriminals") kinds = {"criminals"};
    if (what == "ShowPickingPosition") kinds = {"criminals", "heist"};
    // Holds the index, not a pointer to the entry, because later push_backs may move the vector's
    // storage. The cue itself must still exist when the links run.
    item.Link(on, kinds, [cue, index, what, on](GameObject* target) {
      Ref<GameObject> t = target;
      std::function<void()>& run = cue->calls[index].run;
      // "show" is settled before any handler is looked up, so it works on objects that have none.
      if (what == "show") {
        run = [t] { SetActive(t, true); };
      } else if (auto* trios = target->GetComponent<TriosLevelHandler>()) {
        Ref<TriosLevelHandler> h = trios;
        run = what == "ShowCriminals" ? std::function<void()>([h] {
          if (h) h->ShowCriminals();
        })
                                      : std::function<void()>([h] {
                                          if (h) h->ShowPickingPosition();
                                        });
      } else if (auto* heist = target->GetComponent<HiestHandler>();
                 heist && what == "ShowPickingPosition") {
        // The Ref is tested again when the call fires, as that can be long after the link was
        // made.
        Ref<HiestHandler> h = heist;
        run = [h] {
          if (h) h->ShowPickingPosition();
        };
      } else {
        // Reached when the named item is of an accepted kind but its object carries no handler for
        // this call.
        on.Fail("a mission that can " + what);
      }
    });
  }
}

}  // namespace mc
