#pragma once
// Builds the "SoundManager" object of the main scene: the manager and one child object per
// sound, each with an AudioSource holding its synthesised clip and loop setting.
#include <filesystem>

#include "engine/core/Transform.h"

namespace mc {

class SoundManager;

// The folder of the game's audio recipes.
std::filesystem::path AudioContentFolder();

// Creates the object in the scene being built (under `parent` if given). Loads the recipes of
// `folder` on first use; clips are synthesised once per run and shared by later scenes.
SoundManager* BuildSoundManager(Transform* parent = nullptr,
                                const std::filesystem::path& folder = AudioContentFolder());

}  // namespace mc
