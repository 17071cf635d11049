#pragma once
// The life of the city of "GamePlay": traffic cars driving the street lanes and people walking
// the pavements, both laid out from the city's streets (content/city/city.json) and peopled from
// content/city/citylife.json. Built under "CityLife": "Traffic" (StreetTraffic) with the cars
// "Car00", "Car01", ... in the file's order, "Pedestrians" (PavementCrowd) with "Person00", ...,
// and the TrafficHandler that takes them out of the levels they would get in the way of.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/motion/LaneLoops.h"
#include "game/citylife/PavementPaths.h"
#include "game/scenes/CarBuilder.h"
#include "game/scenes/PersonBuilder.h"

namespace mc {

class GameObject;
class PavementCrowd;
class Path;
class StreetTraffic;
class Transform;

// The streets of the city file, as the lanes and pavements are built from them.
struct CityStreets {
  StreetGrid grid;                    // the lanes' height included
  std::vector<PavementBlock> blocks;  // the blocks people walk round
  std::vector<Vector2> plazas;        // centres of the blocks paved flush with the street
  float kerbHeight = 0.16f;           // pavement top of the other blocks
  float plazaHeight = 0.025f;
};
// Throws ContentError naming the file and the field.
CityStreets LoadCityStreets(const std::filesystem::path& cityFile);

// How fast traffic picks up speed, brakes and takes bends.
struct DrivingStyle {
  float acceleration = 2.5f, braking = 4.f, cornering = 3.f;
};

struct TrafficCarPlan {
  CarLook look;
  int streets[4] = {0, 0, 0, 0};  // x0, x1, z0, z1: the rectangle of streets its loop goes round
  LaneTurn turn = LaneTurn::Right;
  float at = 0.f;  // where on the loop it starts, 0..1
  float speed = 9.f;
};

struct PedestrianPlan {
  PersonLook look;
  int block = 0;  // into CityStreets::blocks
  WalkWay way = WalkWay::Anticlockwise;
  float at = 0.f;
  float walkSpeed = 1.3f, runSpeed = 4.2f;
};

struct CityLifePlan {
  CityStreets streets;
  std::vector<TrafficCarPlan> cars;  // in the order of the handler's list
  DrivingStyle driving;
  std::vector<PedestrianPlan> pedestrians;
  float fleeRadius = 35.f, fleeSeconds = 6.f;
};

// Reads and checks both files; a mistake throws ContentError naming the file, the field and
// what was expected.
CityLifePlan LoadCityLife(const std::filesystem::path& cityFile,
                          const std::filesystem::path& lifeFile);

// A traffic car on a closed lane: the car, its kinematic body, the trigger volume in front of
// it, its path mover (starting `startDistance` metres along the lane), TrafficDriver,
// TrafficController and minimap marker.
GameObject* BuildTrafficCar(const std::string& name, const CarLook& look,
                            std::shared_ptr<const Path> lane, float startDistance,
                            float cruiseSpeed, const DrivingStyle& style, StreetTraffic* streets,
                            Transform* parent);

// A walker on a pavement loop given both ways round (from the same starting point): the person,
// a kinematic body, its path mover and Pedestrian.
GameObject* BuildPedestrian(const std::string& name, const PersonLook& look,
                            std::shared_ptr<const Path> forward,
                            std::shared_ptr<const Path> backward, float startDistance,
                            PavementCrowd* crowd, Transform* parent);

// Builds "CityLife" under `environment` from the game's content files, or from a plan.
GameObject* BuildCityLife(GameObject* environment);
GameObject* BuildCityLife(GameObject* environment, const CityLifePlan& plan);

}  // namespace mc
