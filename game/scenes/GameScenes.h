#pragma once
// The game's scenes in build order, and how a run begins.
#include "engine/harness/RunStateAccess.h"

namespace mc {

inline constexpr const char* kConsentScene = "UserConsent";
inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kPrivacyScene = "PrivacyNotice";
inline constexpr const char* kGamePlayScene = "GamePlay";

// Installs the player's controls (the binding data with the stored overrides) and registers
// the scenes: consent (index 0), splash, loading, privacy notice, "GamePlay".
void RegisterGameScenes();
// A normal start: the consent scene.
void StartFromConsent();
// Straight into level `level`, with the run state a press on its level card leaves.
void StartAtLevel(int level);
// The run state as the harness reads and sets it.
RunStateAccess GameRunState();

}  // namespace mc
