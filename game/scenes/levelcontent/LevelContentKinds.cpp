/*
 * Maps the kind text of a content item to the function that builds it, through one constant table.
 * The lookup and the list of names for messages both walk that table in order, so a new row
 * reaches both at once.
 */
#include "game/scenes/levelcontent/LevelContentKinds.h"

#include <utility>

namespace mc {

namespace {
constexpr std::pair<std::string_view, LevelContentBuilder> kKinds[] = {
    {"start", &BuildStartPoint},
    {"pickUp", &BuildPickUpPoint},
    {"marker", &BuildNamedMarker},
    {"markerGroup", &BuildMarkerGroup},
    {"carStart", &BuildCarStartPoint},
    {"checkPointCourse", &BuildCheckPointCourse},
    {"flyingCarTutorial", &BuildFlyingCarTutorial},
    {"enemies", &BuildEnemyGroup},
    {"battle", &BuildRobotBattle},
    {"meteorZone", &BuildMeteorZone},
    {"pickUpVolume", &BuildPickUpVolume},
    {"finalSpot", &BuildFinalSpot},
    {"dropOff", &BuildDropOff},
    {"cue", &BuildCue},
    {"personHit", &BuildPersonHit},
    {"carAccident", &BuildCarAccident},
    {"ambulanceBreakdown", &BuildAmbulanceBreakdown},
    {"rooftopFire", &BuildRooftopFire},
    {"petrolPumpBlast", &BuildPetrolPumpBlast},
    {"criminals", &BuildCriminals},
    {"heist", &BuildHeist},
    {"robotTutorial", &BuildRobotTutorial},
};
}  // namespace

// Needs an exact, case-sensitive match: "pickup" finds nothing although "pickUp" is listed.
// Callers must test for null before calling the result.
LevelContentBuilder FindLevelContentBuilder(std::string_view kind) {
  for (const auto& entry : kKinds)
    if (entry.first == kind) return entry.second;
  return nullptr;
}

std::string LevelContentKindNames() {
  std::string names;
  for (const auto& entry : kKinds) names += (names.empty() ? "" : ", ") + std::string(entry.first);
  return names;
}

}  // namespace mc
