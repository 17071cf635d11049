/*
 * Builds the sound manager from a table. Each row names a field of SoundManager, the child object
 * to create, the clip to give it and whether it loops. BuildSoundManager loads the clip recipes,
 * then walks the table once, creating a source per row and storing it in the row's field. A new
 * sound needs a field in the manager and a row here.
 */
#include "game/services/SoundManagerBuilder.h"

#include "engine/core/ContentFile.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "game/services/SoundManager.h"

namespace mc {
namespace {

// One row of the table: where a source is stored and how it is set up.
struct SourceEntry {
  // A pointer to member names the field without needing a manager, so the table can be constant
  // and one loop can fill fields of any manager.
  Ref<AudioSource> SoundManager::*field;
  const char* name;  // object name, as the field
  const char* clip;  // recipe in content/audio
  bool loop;
};

// Music, ambience, motors and beeps loop; single effects do not.
const SourceEntry kSources[] = {
    {&SoundManager::mm, "mm", "menuMusic", true},
    {&SoundManager::ss, "ss", "selectionMusic", true},
    {&SoundManager::gp, "gp", "gameplayMusic", true},
    {&SoundManager::miniGunFireSound, "miniGunFireSound", "minigun", true},
    {&SoundManager::rocketFireSound, "rocketFireSound", "rocket", false},
    {&SoundManager::warningBeep, "warningBeep", "warningBeep", true},
    {&SoundManager::spark, "spark", "spark", true},
    {&SoundManager::robotOff, "robotOff", "robotOff", false},
    {&SoundManager::cutScene1, "cutScene1", "cutSceneTension", true},
    {&SoundManager::cutScene2, "cutScene2", "cutSceneTension", true},
    {&SoundManager::cutScene3, "cutScene3", "cutSceneAction", true},
    {&SoundManager::cutScene4, "cutScene4", "cutSceneSad", true},
    {&SoundManager::cutScene6, "cutScene6", "cutSceneHeist", true},
    {&SoundManager::cutScene7, "cutScene7", "cutSceneHeist", true},
    {&SoundManager::cutScene8, "cutScene8", "cutSceneAction", true},
    {&SoundManager::cutScene9, "cutScene9", "cutSceneHeist", true},
    {&SoundManager::ignitionFailure, "ignitionFailure", "ignitionFailure", true},
    {&SoundManager::carEngine, "carEngine", "engine", true},
    {&SoundManager::buttonClickSound, "buttonClickSound", "click", false},
    {&SoundManager::blastSound, "blastSound", "blast", false},
    {&SoundManager::stampSound, "stampSound", "stamp", false},
    {&SoundManager::coinSound, "coinSound", "coin", false},
    {&SoundManager::robotDeath, "robotDeath", "robotDeath", false},
    {&SoundManager::carCrash, "carCrash", "crash", false},
    {&SoundManager::levelComplete, "levelComplete", "levelComplete", false},
    {&SoundManager::levelFail, "levelFail", "levelFail", false},
    {&SoundManager::ouch, "ouch", "ouch", false},
    {&SoundManager::flyTakeOff, "flyTakeOff", "takeOff", false},
    {&SoundManager::claimReward, "claimReward", "claimReward", false},
    {&SoundManager::scrollSound, "scrollSound", "scroll", false},
    {&SoundManager::enemyDieSound, "enemyDieSound", "enemyDie", false},
    {&SoundManager::dialogueBox, "dialogueBox", "dialogueBox", false},
    {&SoundManager::robotTransformationSound, "robotTransformationSound", "transformation", false},
    {&SoundManager::metalSound, "metalSound", "metalHit", false},
    {&SoundManager::enemyFireSound, "enemyFireSound", "enemyFire", false},
};

}  // namespace

std::filesystem::path AudioContentFolder() {
  return ContentDir() / "audio";
}

SoundManager* BuildSoundManager(Transform* parent, const std::filesystem::path& folder) {
  // Must come before the loop, which asks the library for clips by name.
  ClipLibrary::Load(folder);
  GameObject* root = GameObject::Create("SoundManager", parent);
  auto* manager = root->AddComponent<SoundManager>();
  for (const SourceEntry& entry : kSources) {
    // Each sound has an object and source of its own, so volume, loop setting and play state stay
    // separate even where rows name the same clip: cutScene6, cutScene7 and cutScene9 all use
    // "cutSceneHeist".
    GameObject* child = GameObject::Create(entry.name, &root->transform());
    auto* source = child->AddComponent<AudioSource>();
    source->clip = ClipLibrary::Get(entry.clip);
    source->loop = entry.loop;
    // Keeps the source silent until a method of the manager has set its volume and called Play.
    source->playOnAwake = false;
    // Applies the row's member pointer to this manager: for the "gp" row this is manager->gp =
    // source. A field without a row is given no source here.
    manager->*entry.field = source;
  }
  return manager;
}

}  // namespace mc
