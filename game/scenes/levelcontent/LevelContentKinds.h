#pragma once
// The kinds of level content and their builders. Each kind is built by one function in its own
// file; a new kind is a new file and one line in the table of LevelContentKinds.cpp.
#include <string>
#include <string_view>

namespace mc {

class LevelContentItem;

using LevelContentBuilder = void (*)(const LevelContentItem& item);

// The builder of `kind`, or null for a kind the game does not know.
LevelContentBuilder FindLevelContentBuilder(std::string_view kind);
// The known kinds, for messages ("start, pickUp, ...").
std::string LevelContentKindNames();

// The builders (one file each).
void BuildStartPoint(const LevelContentItem& item);
void BuildPickUpPoint(const LevelContentItem& item);
void BuildNamedMarker(const LevelContentItem& item);
void BuildMarkerGroup(const LevelContentItem& item);
void BuildCarStartPoint(const LevelContentItem& item);
void BuildCheckPointCourse(const LevelContentItem& item);
void BuildFlyingCarTutorial(const LevelContentItem& item);
void BuildEnemyGroup(const LevelContentItem& item);
void BuildRobotBattle(const LevelContentItem& item);
void BuildMeteorZone(const LevelContentItem& item);
void BuildPickUpVolume(const LevelContentItem& item);
void BuildFinalSpot(const LevelContentItem& item);
void BuildDropOff(const LevelContentItem& item);
void BuildCue(const LevelContentItem& item);
void BuildPersonHit(const LevelContentItem& item);
void BuildCarAccident(const LevelContentItem& item);
void BuildAmbulanceBreakdown(const LevelContentItem& item);
void BuildRooftopFire(const LevelContentItem& item);
void BuildPetrolPumpBlast(const LevelContentItem& item);
void BuildCriminals(const LevelContentItem& item);
void BuildHeist(const LevelContentItem& item);
void BuildRobotTutorial(const LevelContentItem& item);

}  // namespace mc
