/*
 * Turns two JSON files into a plan, and the plan into the cars and people of the streets. Loading
 * comes first and does the checking: the street grid and its blocks are read before the cars and
 * walkers, whose street indices and block centres are checked against them, and a mistake throws
 * before an object is made. BuildCityLife then walks the finished plan, makes the paths, shares
 * each between those who use the same loop, and hands the objects to one TrafficHandler. Looks and
 * speeds of the walkers are rolled during loading from the file's seed, so building itself
 * involves no chance.
 */
#include "game/scenes/CityLifeBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/ContentFile.h"
#include "engine/core/GameObject.h"
#include "engine/motion/Path.h"
#include "engine/motion/PathMover.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Minimap.h"
#include "game/citylife/PavementCrowd.h"
#include "game/citylife/Pedestrian.h"
#include "game/citylife/PersonPose.h"
#include "game/scenes/ContentFields.h"
#include "game/vehicles/CarModel.h"
#include "game/vehicles/StreetTraffic.h"
#include "game/vehicles/TrafficController.h"
#include "game/vehicles/TrafficDriver.h"
#include "game/vehicles/TrafficHandler.h"

namespace mc {

namespace {

// Cars start at least this far apart, so that none starts inside another.
constexpr float kStartSpacing = 10.f;
// The handler's level table names cars up to index 4.
constexpr std::size_t kFewestCars = 5;
// The lanes lie on the asphalt, just above the ground.
constexpr float kLaneHeight = 0.02f;
// The traffic's marks on the minimap: small and quiet beside objectives and enemies.
constexpr Color kTrafficMarker{0.80f, 0.84f, 0.90f, 1.f};
constexpr float kTrafficMarkerSize = 6.f;

// An empty list is refused because later code relies on at least one entry: ReadTraffic takes an
// index modulo the number of paints, and Dice::Pick reads an element without asking whether there
// is one.
std::vector<Color> Colors(const ContentNode& list) {
  if (!list.json().is_array() || list.size() == 0) list.Fail("a list of colours [r, g, b]");
  std::vector<Color> out;
  for (std::size_t i = 0; i < list.size(); ++i) out.push_back(ColorOf(list[i]));
  return out;
}

// Both limits are allowed values. The test is negated so that a NaN, which fails every comparison,
// is refused too.
float Within(const ContentNode& n, float lo, float hi) {
  const float v = n.Float();
  if (!(v >= lo && v <= hi))
    n.Fail("a number from " + std::to_string(lo) + " to " + std::to_string(hi));
  return v;
}

// Each end is held to the limits before the two are compared. Equal ends are accepted and give
// everybody the same value.
Vector2 RangeOf(const ContentNode& n, float lo, float hi) {
  if (n.size() != 2) n.Fail("a range [lowest, highest]");
  const float a = Within(n[0], lo, hi), b = Within(n[1], lo, hi);
  if (b < a) n.Fail("a range [lowest, highest] with the lowest first");
  return {a, b};
}

// Turns a list of words into enum values by way of `parse`, which gives an empty optional for a
// word it doesn't know. `expected` goes into the messages and nowhere else, so a new word in a
// parser has to be added to that text by hand. Repeats are kept and act as weights: in a list of
// three with "casual" twice, Pick returns casual about two times in three.
template <class T>
std::vector<T> Names(const ContentNode& list, std::optional<T> (*parse)(std::string_view),
                     const char* expected) {
  if (!list.json().is_array() || list.size() == 0) list.Fail(std::string("a list of ") + expected);
  std::vector<T> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto v = parse(list[i].String());
    if (!v) list[i].Fail(std::string("one of ") + expected);
    out.push_back(*v);
  }
  return out;
}

// A small generator of its own, so that the same files give the same city on every build.
class Dice {
 public:
  // The seed goes through one generator step at once, so a seed of 0 doesn't leave the state at 0.
  // The unsigned arithmetic wraps at 64 bits, which the generator depends on.
  explicit Dice(std::uint64_t seed)
      : state_(seed * 6364136223846793005ull + 1442695040888963407ull) {}
  float Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    // Uses the top 24 bits of the state, the better mixed ones in this kind of generator. 24 bits
    // fit a float exactly, so the result runs from 0 up to but not including 1.
    return static_cast<float>((state_ >> 40) & 0xFFFFFF) / 16777216.f;
  }
  float In(Vector2 range) { return range.x + (range.y - range.x) * Next(); }
  template <class T>
  const T& Pick(const std::vector<T>& from) {
    // With three entries a roll of 0.7 gives 2.1 and so index 2. The minimum holds the index to
    // the last entry whatever the rounding. `from` must not be empty: size() - 1 would wrap and
    // element 0 would be read from nothing.
    return from[std::min(from.size() - 1, static_cast<std::size_t>(Next() * from.size()))];
  }

 private:
  std::uint64_t state_;
};

// Centres are compared with a tolerance of 1 m instead of for equality, so small float differences
// between the file's cell and the block's own centre don't matter. ReadPedestrians finds its
// blocks with the same tolerance.
bool OnPlaza(const CityStreets& streets, const PavementBlock& block) {
  return std::any_of(streets.plazas.begin(), streets.plazas.end(),
                     [&](const Vector2& c) { return glm::length(c - block.centre()) < 1.f; });
}

// Null means that the four streets give no loop. ReadTraffic reports that as a mistake in the
// file, and BuildCityLife leaves the car out.
std::shared_ptr<const Path> LanePath(const StreetGrid& grid, const TrafficCarPlan& car) {
  auto points =
      LaneLoop(grid, car.streets[0], car.streets[1], car.streets[2], car.streets[3], car.turn);
  if (points.empty()) return nullptr;
  return std::make_shared<const Path>(std::move(points), true, Path::Curve::CatmullRom);
}

// Needs plan.streets filled in already, since street indices and lanes are checked against its
// grid. Cars are appended in file order, which later becomes their order in the handler's list.
void ReadTraffic(const ContentNode& t, CityLifePlan& plan) {
  ExpectOnlyFields(t, {"acceleration", "braking", "cornering", "paints", "cars"});
  plan.driving.acceleration = Within(t["acceleration"], 0.5f, 10.f);
  plan.driving.braking = Within(t["braking"], 1.f, 12.f);
  plan.driving.cornering = Within(t["cornering"], 0.5f, 10.f);
  const std::vector<Color> paints = Colors(t["paints"]);
  ContentNode cars = t["cars"];
  if (!cars.json().is_array() || cars.size() < kFewestCars)
    cars.Fail("a list of at least " + std::to_string(kFewestCars) + " cars");
  // One count serves for the x and the z indices, because LoadCityStreets gives both directions
  // the same coordinates. If they ever differ, the check below needs a limit for each.
  const int streets = static_cast<int>(plan.streets.grid.alongZ.size());
  std::vector<Vector3> starts;
  for (std::size_t i = 0; i < cars.size(); ++i) {
    ContentNode c = cars[i];
    ExpectOnlyFields(c, {"kind", "paint", "streets", "turn", "at", "speed"});
    TrafficCarPlan car;
    auto kind = CarKindFromName(c["kind"].String());
    if (!kind) c["kind"].Fail("one of sedan, hatchback, van, taxi, police, ambulance, fireEngine");
    car.look.kind = *kind;
    // A car that names no paint takes them in turn: with four paints, car 5 gets paint 1.
    const int paint = c.Int("paint", static_cast<int>(i % paints.size()));
    if (paint < 0 || paint >= static_cast<int>(paints.size()))
      c["paint"].Fail("an index into the paints (0 to " + std::to_string(paints.size() - 1) + ")");
    car.look.paint = paints[static_cast<std::size_t>(paint)];
    ContentNode s = c["streets"];
    if (s.size() != 4) s.Fail("four street indices [x0, x1, z0, z1]");
    for (int k = 0; k < 4; ++k) {
      car.streets[k] = s[static_cast<std::size_t>(k)].Int();
      if (car.streets[k] < 0 || car.streets[k] >= streets)
        s.Fail("street indices from 0 to " + std::to_string(streets - 1));
    }
    const std::string turn = c["turn"].String();
    if (turn != "right" && turn != "left") c["turn"].Fail("right or left");
    car.turn = turn == "right" ? LaneTurn::Right : LaneTurn::Left;
    car.at = Within(c["at"], 0.f, 1.f);
    car.speed = Within(c["speed"], 3.f, 20.f);
    // This path serves to check the streets and find the starting point, and is then dropped.
    // BuildCityLife makes the paths that the cars drive.
    auto lane = LanePath(plan.streets.grid, car);
    if (!lane) s.Fail("the streets round a rectangle, x0 < x1 and z0 < z1, that no water cuts");
    // `at` is a share of the loop's length: 0.25 on a 400 m loop starts 100 m along. The distance
    // is measured in a straight line to every earlier car, not just those on the same loop, since
    // different loops can run through the same streets.
    const Vector3 start = lane->PositionAt(car.at * lane->length());
    for (std::size_t j = 0; j < starts.size(); ++j)
      if (glm::length(start - starts[j]) < kStartSpacing)
        c["at"].Fail("a start at least " + std::to_string(int(kStartSpacing)) +
                     " m from where car " + std::to_string(j) + " starts");
    starts.push_back(start);
    plan.cars.push_back(car);
  }
}

// Needs plan.streets.blocks filled in already. All the fields are checked even when `count` is 0.
void ReadPedestrians(const ContentNode& p, std::uint64_t seed, CityLifePlan& plan) {
  ExpectOnlyFields(p, {"count", "blocks", "walkSpeed", "runSpeed", "fleeRadius", "fleeSeconds",
                       "skins", "hair", "clothes", "shoes", "outfits", "builds"});
  const int count = p["count"].Int();
  if (count < 0 || count > 500) p["count"].Fail("a number of people from 0 to 500");
  const Vector2 walk = RangeOf(p["walkSpeed"], 0.3f, 3.f);
  const Vector2 run = RangeOf(p["runSpeed"], 1.f, 9.f);
  plan.fleeRadius = Within(p["fleeRadius"], 1.f, 200.f);
  plan.fleeSeconds = Within(p["fleeSeconds"], 0.5f, 60.f);
  const auto skins = Colors(p["skins"]), hair = Colors(p["hair"]), clothes = Colors(p["clothes"]),
             shoes = Colors(p["shoes"]);
  const auto outfits =
      Names<Outfit>(p["outfits"], OutfitFromName,
                    "casual, suit, dress, hoodie, police, medic, firefighter, worker");
  const auto builds =
      Names<PersonBuild>(p["builds"], PersonBuildFromName, "slim, average, broad, child");

  // The blocks they walk round, each named by its centre.
  ContentNode cells = p["blocks"];
  // An empty list passes only when nobody is to be placed, because the loop below divides by the
  // number of chosen blocks.
  if (!cells.json().is_array() || (count > 0 && cells.size() == 0))
    cells.Fail("a list of block centres [x, z]");
  const auto& blocks = plan.streets.blocks;
  std::vector<int> chosen;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    ContentNode cell = cells[i];
    if (cell.size() != 2) cell.Fail("a block centre [x, z]");
    const Vector2 at{cell[0].Float(), cell[1].Float()};
    auto found = std::find_if(blocks.begin(), blocks.end(), [&](const PavementBlock& b) {
      return glm::length(b.centre() - at) < 1.f;
    });
    if (found == blocks.end()) cell.Fail("the centre of a block of the city, off the water");
    // Kept as an index, not a pointer, so that it still holds after the plan and its vectors are
    // copied or moved. A block listed twice is chosen twice and gets a double share of people.
    chosen.push_back(static_cast<int>(found - blocks.begin()));
  }

  // Each person takes ten rolls in a fixed order. Adding, removing or moving a roll changes
  // everyone after that point, even with the same seed.
  Dice dice(seed);
  for (int i = 0; i < count; ++i) {
    PedestrianPlan w;
    // People are dealt out over the blocks in turn. With three blocks, person 7 gets entry 1 in
    // round 2 and walks anticlockwise, while persons 3 to 5 make up round 1 and walk clockwise,
    // except on a plaza.
    w.block = chosen[static_cast<std::size_t>(i) % chosen.size()];
    const int round = i / static_cast<int>(chosen.size());
    const bool plaza = OnPlaza(plan.streets, blocks[static_cast<std::size_t>(w.block)]);
    // Every other round of blocks walks the other way; the plaza's planters leave room only
    // beside the kerb.
    w.way = (round % 2 == 1 && !plaza) ? WalkWay::Clockwise : WalkWay::Anticlockwise;
    // Spread along the loop: the golden ratio keeps the people of one loop well apart.
    w.at = std::fmod(0.13f + 0.618034f * static_cast<float>(i), 1.f);
    w.walkSpeed = dice.In(walk);
    w.runSpeed = dice.In(run);
    PersonLook& look = w.look;
    look.build = dice.Pick(builds);
    look.outfit = dice.Pick(outfits);
    // Children wear a dress or casual clothes. The outfit is replaced after its roll, so the rolls
    // that follow stay in step.
    if (look.build == PersonBuild::Child && look.outfit != Outfit::Dress)
      look.outfit = Outfit::Casual;
    look.skin = dice.Pick(skins);
    look.hair = dice.Pick(hair);
    look.top = dice.Pick(clothes);
    look.bottom = dice.Pick(clothes);
    look.shoes = dice.Pick(shoes);
    // One roll decides the hair. With a dress it is long for 80 in 100 and short for the rest;
    // with other outfits it is bald for 15, long for 15 and short for 70.
    const float style = dice.Next();
    look.hairStyle = look.outfit == Outfit::Dress
                         ? (style < 0.8f ? HairStyle::Long : HairStyle::Short)
                     : style < 0.15f ? HairStyle::Bald
                     : style < 0.3f  ? HairStyle::Long
                                     : HairStyle::Short;
    plan.pedestrians.push_back(w);
  }
}

GameObject* Group(const std::string& name, GameObject* parent) {
  return GameObject::Create(name, &parent->transform());
}

// Pads to two digits: 7 gives "Car07", 12 gives "Car12", and 100 simply grows to "Car100".
std::string Numbered(const char* stem, std::size_t index) {
  return stem + std::string(index < 10 ? "0" : "") + std::to_string(index);
}

}  // namespace

// Reads just the parts of the city file that lanes and pavements need, and lets its other fields
// pass without complaint.
CityStreets LoadCityStreets(const std::filesystem::path& cityFile) {
  nlohmann::json storage;
  ContentNode root = ContentNode::Load(cityFile, storage);
  CityStreets out;
  ContentNode s = root["streets"];
  if (!s.json().is_array() || s.size() < 2) s.Fail("at least two street coordinates");
  for (std::size_t i = 0; i < s.size(); ++i) out.grid.alongZ.push_back(s[i].Float());
  // Sorting makes index 0 the lowest coordinate whatever the order in the file, so the x0 < x1
  // asked of a car's streets also means lower to higher position.
  std::sort(out.grid.alongZ.begin(), out.grid.alongZ.end());
  out.grid.alongX = out.grid.alongZ;
  out.grid.width = root["streetWidth"].Float();
  if (!(out.grid.width > 4.f)) root["streetWidth"].Fail("a street width above 4 m");
  out.grid.height = kLaneHeight;
  ContentNode w = root["water"];
  ContentNode centre = w["center"], size = w["size"];
  if (centre.size() != 2) centre.Fail("a pair [x, z]");
  if (size.size() != 2) size.Fail("a pair [x, z]");
  const float cx = centre[0].Float(), cz = centre[1].Float();
  const float sx = size[0].Float(), sz = size[1].Float();
  // Stored as lowest x, lowest z, highest x, highest z. A centre of (10, -20) with a size of (40,
  // 60) gives -10, -50, 30, 10.
  out.grid.cuts.push_back({cx - sx / 2, cz - sz / 2, cx + sx / 2, cz + sz / 2});
  // Derived from the grid, so its streets, width and water cut all have to be set before this
  // call.
  out.blocks = PavementBlocks(out.grid);
  ContentNode list = root["blocks"];
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]["kind"].String() == "plaza") {
      ContentNode cell = list[i]["cell"];
      if (cell.size() != 2) cell.Fail("a pair [x, z]");
      out.plazas.push_back({cell[0].Float(), cell[1].Float()});
    }
  return out;
}

CityLifePlan LoadCityLife(const std::filesystem::path& cityFile,
                          const std::filesystem::path& lifeFile) {
  CityLifePlan plan;
  plan.streets = LoadCityStreets(cityFile);
  nlohmann::json storage;
  ContentNode root = ContentNode::Load(lifeFile, storage);
  ExpectOnlyFields(root, {"about", "seed", "traffic", "pedestrians"});
  ReadTraffic(root["traffic"], plan);
  // A negative seed is allowed: the cast wraps it to a large unsigned number, the same one each
  // time.
  ReadPedestrians(root["pedestrians"], static_cast<std::uint64_t>(root["seed"].Int()), plan);
  return plan;
}

GameObject* BuildTrafficCar(const std::string& name, const CarLook& look,
                            std::shared_ptr<const Path> lane, float startDistance,
                            float cruiseSpeed, const DrivingStyle& style, StreetTraffic* streets,
                            Transform* parent) {
  GameObject* car = BuildCar(look, name, parent);
  // The collider and trigger below take their sizes from this model, so they fit whichever kind of
  // car BuildCar made.
  auto* model = car->GetComponent<CarModel>();

  // A kinematic body that the robot bumps into, and the trigger volume in front of it, above
  // the kerbs so that only what stands in the road counts.
  auto* body = car->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  auto* box = car->AddComponent<BoxCollider>();
  // Raises the underside of the box off the road while its top stays at the car's height. With a
  // wheel radius of 0.35 and a height of 1.5, the lift is 0.21 and the box is 1.29 high, centred
  // at 0.855.
  const float lift = model->wheelRadius * 0.6f;
  box->SetSize({model->width, model->height - lift, model->length});
  box->SetCenter({0.f, lift + (model->height - lift) / 2, 0.f});
  auto* front = GameObject::Create("Trigger", &car->transform());
  constexpr float kReach = 5.f, kBottom = 0.3f, kTop = 2.5f;
  // The volume begins at the front end of the car, along local +z. For a car 4.4 m long its centre
  // is 4.7 m ahead of the origin and it covers 2.2 to 7.2 m. Its underside at 0.3 m clears the
  // 0.16 m kerb.
  front->transform().SetLocalPosition({0.f, (kBottom + kTop) / 2, model->length / 2 + kReach / 2});
  auto* volume = front->AddComponent<BoxCollider>();
  volume->SetSize({model->width, kTop - kBottom, kReach});
  volume->SetIsTrigger(true);

  auto* mover = car->AddComponent<PathMover>();
  mover->path = std::move(lane);
  // The car starts at rest. Its cruising speed goes to the driver below, which holds this same
  // mover.
  mover->speed = 0.f;
  mover->loopType = PathMover::LoopType::Loop;
  mover->startDistance = startDistance;
  mover->playOnStart = true;

  auto* driver = car->AddComponent<TrafficDriver>();
  driver->mover = mover;
  driver->model = model;
  driver->streets = streets;
  driver->cruiseSpeed = cruiseSpeed;
  driver->acceleration = style.acceleration;
  driver->braking = style.braking;
  driver->cornering = style.cornering;

  auto* controller = car->AddComponent<TrafficController>();
  controller->car = mover;
  controller->wheelAnims = model->wheelSpins;

  auto* marker = car->AddComponent<MinimapMarker>();
  marker->color = kTrafficMarker;
  marker->size = kTrafficMarkerSize;
  return car;
}

GameObject* BuildPedestrian(const std::string& name, const PersonLook& look,
                            std::shared_ptr<const Path> forward,
                            std::shared_ptr<const Path> backward, float startDistance,
                            PavementCrowd* crowd, Transform* parent) {
  GameObject* person = BuildPerson(look, name, parent);
  auto* body = person->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  auto* capsule = person->AddComponent<CapsuleCollider>();
  const float height = PersonHeightOf(look.build);
  capsule->SetRadius(0.24f);
  capsule->SetHeight(height);
  // Centred at half the height, so the capsule stands on the person's origin, at the feet.
  capsule->SetCenter({0.f, height / 2, 0.f});

  auto* mover = person->AddComponent<PathMover>();
  // Copied, not moved, because `forward` is still needed for the walker below, where it is moved.
  mover->path = forward;
  mover->speed = 0.f;
  mover->loopType = PathMover::LoopType::Loop;
  mover->startDistance = startDistance;
  mover->playOnStart = true;
  mover->turnSpeed = 360.f;

  auto* walker = person->AddComponent<Pedestrian>();
  walker->mover = mover;
  walker->pose = person->GetComponent<PersonPose>();
  walker->crowd = crowd;
  walker->forwardPath = std::move(forward);
  walker->backwardPath = std::move(backward);
  return person;
}

GameObject* BuildCityLife(GameObject* environment) {
  // Read on the first call and kept for the life of the program, so later edits to the files don't
  // show until a restart. If loading throws, the plan stays unset and the next call tries again.
  static const CityLifePlan plan =
      LoadCityLife(ContentDir() / "city" / "city.json", ContentDir() / "city" / "citylife.json");
  return BuildCityLife(environment, plan);
}

GameObject* BuildCityLife(GameObject* environment, const CityLifePlan& plan) {
  GameObject* life = Group("CityLife", environment);
  auto* handler = life->AddComponent<TrafficHandler>();

  GameObject* traffic = Group("Traffic", life);
  auto* streets = traffic->AddComponent<StreetTraffic>();
  const StreetGrid& grid = plan.streets.grid;
  streets->SetStreets(grid.alongZ, grid.alongX, grid.width);
  // Cars on the same loop share its path.
  std::map<std::string, std::shared_ptr<const Path>> lanes;
  for (std::size_t i = 0; i < plan.cars.size(); ++i) {
    const TrafficCarPlan& c = plan.cars[i];
    // The key is the four indices and the turn, such as "0,2,1,3,R". The commas keep streets 1, 12
    // apart from 11, 2.
    std::string key;
    for (int s : c.streets) key += std::to_string(s) + ",";
    key += c.turn == LaneTurn::Right ? "R" : "L";
    auto& lane = lanes[key];
    if (!lane) lane = LanePath(grid, c);
    if (!lane) continue;  // a plan checked on load always has its lane
    // A car's place in this list matches its place in the plan as long as none before it was
    // skipped, and the handler's level table goes by that index.
    handler->trafficCars.emplace_back(BuildTrafficCar(Numbered("Car", i), c.look, lane,
                                                      c.at * lane->length(), c.speed, plan.driving,
                                                      streets, &traffic->transform()));
  }

  GameObject* people = Group("Pedestrians", life);
  auto* crowd = people->AddComponent<PavementCrowd>();
  std::map<std::pair<int, int>, std::pair<std::shared_ptr<const Path>, std::shared_ptr<const Path>>>
      loops;
  for (std::size_t i = 0; i < plan.pedestrians.size(); ++i) {
    const PedestrianPlan& w = plan.pedestrians[i];
    const PavementBlock& block = plan.streets.blocks[static_cast<std::size_t>(w.block)];
    // One entry for each block and direction: `first` runs the way these people walk and `second`
    // is the same loop reversed. Two groups going opposite ways round one block have separate
    // entries.
    auto& loop = loops[{w.block, static_cast<int>(w.way)}];
    if (!loop.first) {
      const float y =
          OnPlaza(plan.streets, block) ? plan.streets.plazaHeight : plan.streets.kerbHeight;
      auto points = PavementLoop(block, w.way, y);
      // A block without a loop gets no person. Its entry stays empty, so the next person there
      // tries again and is skipped too.
      if (points.empty()) continue;
      loop.first = std::make_shared<const Path>(points, true);
      loop.second = std::make_shared<const Path>(Reversed(points), true);
    }
    GameObject* person = BuildPedestrian(Numbered("Person", i), w.look, loop.first, loop.second,
                                         w.at * loop.first->length(), crowd, &people->transform());
    // BuildPedestrian leaves these values alone, so they are filled in here from the plan.
    auto* walker = person->GetComponent<Pedestrian>();
    walker->walkSpeed = w.walkSpeed;
    walker->runSpeed = w.runSpeed;
    walker->fleeRadius = plan.fleeRadius;
    walker->fleeSeconds = plan.fleeSeconds;
    // Counting from 1 gives each walker a seed of its own that is not zero.
    walker->seed = static_cast<std::uint32_t>(i) + 1u;
    handler->civilians.emplace_back(person);
  }
  return life;
}

}  // namespace mc
