/*
 * Turns an enemy kind and a look number into a complete, switched-off enemy, and registers the
 * same builder as templates for spawning. BuildEnemy makes the robot or criminal model first and
 * keeps its muzzle and flash for the gun added later; the kind's figures then fill the agent, gun,
 * hit points and AI. The model name drives several paired choices, such as the animation component
 * and the AI flag that goes with it, so these have to change together.
 */
#include "game/scenes/EnemyBuilder.h"

#include <memory>

#include "engine/anim/AnimContent.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/ContentFile.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Minimap.h"
#include "game/combat/AI.h"
#include "game/combat/EnemyAttack.h"
#include "game/combat/EnemyDamage.h"
#include "game/combat/HitFlash.h"
#include "game/combat/RocketDamage_AreaHandler.h"
#include "game/scenes/CriminalBuilder.h"
#include "game/scenes/EnemyParts.h"
#include "game/scenes/EnemyRobotBuilder.h"
#include "game/state/PhysicsLayers.h"
#include "game/state/Tags.h"

namespace mc {

using namespace enemy_parts;

namespace {

// Loads the library before looking anything up. The result has one entry for each name, in the
// same order, so an empty list of names gives an empty list of clips.
std::vector<AudioClipPtr> Clips(const std::vector<std::string>& names) {
  ClipLibrary::Load(ContentDir() / "audio");
  std::vector<AudioClipPtr> out;
  out.reserve(names.size());
  for (const std::string& n : names) out.push_back(ClipLibrary::Get(n));
  return out;
}

// The look is copied into the builder function, which may run long after this call has returned.
// The look number becomes part of the name, so a robot in look 2 leaves "EnemyRobotWreck2".
Template DeadBodyTemplate(const EnemyType& type, int look) {
  const EnemyLook colours = type.Look(look);
  if (type.model == "robot")
    return Template{"EnemyRobotWreck" + std::to_string(look),
                    [colours] { return BuildEnemyRobotWreck(colours); }};
  return Template{"DeadCriminal" + std::to_string(look),
                  [colours] { return BuildDeadCriminal(colours); }};
}

}  // namespace

GameObject* BuildEnemy(const EnemyType& type, int look, const std::string& name,
                       Transform* parent) {
  const bool robot = type.model == "robot";
  const EnemyLook& colours = type.Look(look);
  auto* enemy = GameObject::Create(name, parent);
  // Off until it is placed and set up: its components start when the caller switches it on.
  enemy->SetActive(false);
  enemy->tag = Tags::Enemy;
  enemy->layer = Layers::Enemy;

  GameObject *muzzle = nullptr, *flash = nullptr;
  // Taken from the kind, not from the height the criminal model reports, so that the capsule,
  // agent, hit effect and blast volume below share one figure.
  float height = type.height;
  if (robot) {
    EnemyRobotModel m = BuildEnemyRobotModel(enemy, colours);
    muzzle = m.muzzle;
    flash = m.muzzleFlash;
  } else {
    CriminalModel m = BuildCriminalModel(enemy, colours);
    muzzle = m.muzzle;
    flash = m.muzzleFlash;
  }

  // Moved by its agent; pushes the robot aside rather than being pushed.
  auto* body = enemy->AddComponent<Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  auto* capsule = enemy->AddComponent<CapsuleCollider>();
  // Slimmer than the agent, which keeps the full radius: for a radius of 1 the capsule gets 0.8 on
  // a robot and 0.75 on a criminal.
  capsule->SetRadius(robot ? type.radius * 0.8f : type.radius * 0.75f);
  capsule->SetHeight(height);
  capsule->SetCenter({0.f, height * 0.5f, 0.f});

  auto* agent = enemy->AddComponent<NavMeshAgent>();
  agent->radius = type.radius;
  agent->height = height;
  agent->speed = type.runSpeed;
  agent->acceleration = 60.f;
  agent->angularSpeed = 360.f;

  if (robot) {
    auto* anim = enemy->AddComponent<Animator>(AnimContent::Controller("enemy_robot"));
    // The agent moves the enemy; root motion from the clips would move it a second time.
    anim->applyRootMotion = false;
  } else {
    auto* clips = enemy->AddComponent<Animation>();
    clips->AddClips(*AnimContent::Clips("criminal"));
    // Unlike on the dead body, no clip starts by itself here.
    clips->playAutomatically = false;
  }

  auto* gun = enemy->AddComponent<EnemyAttack>();
  gun->damage = type.damage;
  gun->force = type.force;
  gun->burstShots = type.burst;
  gun->burstInterval = type.burstInterval;
  gun->spread = type.spread;
  gun->movingSpread = type.movingSpread;
  gun->range = type.range;
  gun->aimHeight = type.aimHeight;
  gun->muzzle = muzzle;
  gun->muzzleFlash = flash;
  gun->tracer = Tracer(&enemy->transform(),
                       robot ? Color{1.f, 0.35f, 0.2f, 1.f} : Color{1.f, 0.88f, 0.5f, 1.f},
                       robot ? 0.07f : 0.035f);
  gun->impact = Puffs(&enemy->transform(), "Impact", {0.f, 0.f, 0.f}, {0.7f, 0.66f, 0.6f, 0.9f},
                      {0.7f, 0.66f, 0.6f, 0.f}, 0.14f, 2.5f);

  auto* health = enemy->AddComponent<EnemyDamage>();
  health->hitPoints = type.hitPoints;
  // The same look number is passed on, so the body left behind matches the living enemy's colours.
  health->deadReplacement = DeadBodyTemplate(type, look);
  // A destroyed robot blows up; a criminal just falls.
  if (robot) health->dieSound = Clips({"blast"}).front();
  health->hitEffect =
      robot ? Puffs(&enemy->transform(), "HitSparks", {0.f, height * 0.6f, 0.f},
                    {1.f, 0.85f, 0.35f, 1.f}, {1.f, 0.3f, 0.f, 0.f}, 0.09f, 5.f)
            : Puffs(&enemy->transform(), "HitPuff", {0.f, height * 0.65f, 0.f},
                    {0.45f, 0.08f, 0.06f, 0.9f}, {0.3f, 0.05f, 0.04f, 0.f}, 0.08f, 1.5f);
  if (health->hitEffect) health->hitEffect->additive = robot;

  // It lights up at every hit, and a rocket blows up in the volume round it before it strikes.
  enemy->AddComponent<HitFlash>();
  auto* blastArea = GameObject::Create("BlastArea", &enemy->transform());
  blastArea->layer = Layers::IgnoreRaycast;
  blastArea->transform().SetLocalPosition({0.f, height * 0.5f, 0.f});
  auto* volume = blastArea->AddComponent<SphereCollider>();
  // A trigger reports overlaps without blocking movement. Its radius stays under half the height
  // to keep off the ground: at a height of 3.5 the centre is at 1.75 and the radius 1.645, leaving
  // about 0.1 below.
  volume->SetIsTrigger(true);
  // Round the whole body, clear of the ground under it.
  volume->SetRadius(height * 0.47f);
  blastArea->AddComponent<RocketDamage_AreaHandler>()->isEnemy = true;

  auto* ai = enemy->AddComponent<AI>();
  // Must agree with the component added above: Animator for a robot, Animation for a criminal.
  ai->useMecanim = robot;
  ai->factionNum = type.faction;
  ai->runSpeed = type.runSpeed;
  ai->walkSpeed = type.walkSpeed;
  ai->walkAnimSpeed = type.walkAnimSpeed;
  ai->runAnimSpeed = type.runAnimSpeed;
  ai->shootRange = type.shootRange;
  ai->attackRange = type.attackRange;
  ai->listenRange = type.listenRange;
  ai->attackRangeAmt = type.attackRange;
  ai->eyeHeight = type.eyeHeight;
  ai->delayShootTime = type.delayShootTime;
  ai->shotDuration = type.shotDuration;
  ai->walkStepTime = type.walkStepTime;
  ai->runStepTime = type.runStepTime;
  ai->footSteps = Clips(type.footSteps);
  ai->tauntSnds = Clips(type.taunts);
  ai->alertSnds = Clips(type.alerts);

  auto* marker = enemy->AddComponent<MinimapMarker>();
  marker->color = {0.95f, 0.2f, 0.15f, 1.f};
  marker->size = robot ? 11.f : 8.f;
  return enemy;
}

void RegisterEnemyTemplates() {
  for (const auto& entry : EnemyTypes()) {
    const EnemyType* kind = &entry.second;
    // Copies take the kind's looks in turn.
    auto next = std::make_shared<int>(0);
    // The counter is shared through a pointer, so copies of the function advance the same one: its
    // first run builds look 0, the next look 1. The function also keeps a pointer into the table
    // of kinds, which therefore has to stay in place as long as the template is used.
    Templates::Register(kind->model == "robot" ? kEnemyRobotTemplate : kCriminalTemplate,
                        [kind, next] { return BuildEnemy(*kind, (*next)++, kind->name); });
  }
}

// A name that matches no kind falls back to the criminal template instead of failing.
Template EnemyTemplate(const std::string& type) {
  const EnemyType* kind = FindEnemyType(type);
  return Templates::Get(kind && kind->model == "robot" ? kEnemyRobotTemplate : kCriminalTemplate);
}

}  // namespace mc
