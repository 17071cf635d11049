// Two worlds in one process (two tests, a level and a preview): each module's live components
// and each world's object ids belong to one world and never show in the other.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Minimap.h"
#include "engine/ui/VirtualJoystick.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

// One row of the test below: a way to add a component and a way to ask for it, so that modules
// with different lookups go through the same steps.
struct Registry {
  const char* name;
  // Adds the module's component to a fresh object of the current world.
  std::function<void(GameObject*)> add;
  // What the module's lookup sees in the current world: how many, or the one it picks.
  std::function<std::size_t()> count;
};

// Lookups that return a list give its size. Those that pick a single component, such as the sun or
// the listener, compare the pointer with null and so give 0 or 1.
const Registry kRegistries[] = {
    {"main camera",
     [](GameObject* o) {
       o->tag = "MainCamera";
       o->AddComponent<Camera>();
     },
     [] { return std::size_t(Camera::main() != nullptr); }},
    {"cameras", [](GameObject* o) { o->AddComponent<Camera>(); },
     [] { return Camera::allCameras().size(); }},
    {"sun", [](GameObject* o) { o->AddComponent<Light>(); },
     [] { return std::size_t(Light::sun() != nullptr); }},
    {"renderers", [](GameObject* o) { o->AddComponent<MeshRenderer>(); },
     [] { return MeshRenderer::live().size(); }},
    {"particles", [](GameObject* o) { o->AddComponent<ParticleSystem>(); },
     [] { return ParticleSystem::live().size(); }},
    {"buttons", [](GameObject* o) { o->AddComponent<Button>(); },
     [] { return Button::live().size(); }},
    {"canvases", [](GameObject* o) { o->AddComponent<Canvas>(); },
     [] { return Canvas::RootCanvases().size(); }},
    {"minimap markers", [](GameObject* o) { o->AddComponent<MinimapMarker>(); },
     [] { return MinimapMarker::live().size(); }},
    {"joystick", [](GameObject* o) { o->AddComponent<VirtualJoystick>(); },
     [] { return std::size_t(VirtualJoystick::active() != nullptr); }},
    {"listener", [](GameObject* o) { o->AddComponent<AudioListener>(); },
     [] { return std::size_t(AudioListener::main() != nullptr); }},
    {"animators", [](GameObject* o) { o->AddComponent<Animator>(); },
     [] { return AnimationSystem::animatorCount(); }},
};

TEST(SeparateWorlds, EachWorldSeesOnlyItsOwnLiveComponents) {
  for (const Registry& r : kRegistries) {
    SCOPED_TRACE(r.name);
    // The outer world stays alive while the preview comes and goes, and is the current one again
    // after it.
    TestWorld level;
    r.add(GameObject::Create("level"));
    ASSERT_EQ(r.count(), 1u);
    {
      // Creating a second world makes it the current one, so the lookups and GameObject::Create
      // now work on the preview.
      TestWorld preview;
      EXPECT_EQ(r.count(), 0u) << "a new world starts empty";
      GameObject* own = GameObject::Create("preview");
      r.add(own);
      r.add(GameObject::Create("preview 2"));
      // Two components were added, but a lookup that picks one still counts 1, so only the lower
      // bound holds for every row.
      EXPECT_GE(r.count(), 1u);
      // Switching one object off and running a frame takes the preview through its own changes of
      // live components, none of which may reach the level.
      own->SetActive(false);
      preview.Frame();
    }
    EXPECT_EQ(r.count(), 1u) << "the level's own, untouched by the preview";
    // A frame of the level after the preview has ended shows that the count also holds once the
    // world runs again.
    level.Frame();
    EXPECT_EQ(r.count(), 1u);
  }
}

// Ids are counted per world, so a test gets the same ids whatever ran before it.
TEST(SeparateWorlds, EachWorldNumbersItsObjectsFromOne) {
  TestWorld level;
  GameObject* first = GameObject::Create("first");
  GameObject* second = GameObject::Create("second");
  EXPECT_EQ(first->GetInstanceID(), 1);
  EXPECT_EQ(second->GetInstanceID(), 2);
  {
    TestWorld preview;
    EXPECT_EQ(GameObject::Create("preview")->GetInstanceID(), 1)
        << "what ran before does not shift this world's ids";
  }
  // The level's count goes on from 2. A counter shared by both worlds would have given 3 to the
  // preview's object and 4 to this one.
  EXPECT_EQ(GameObject::Create("third")->GetInstanceID(), 3);
}

}  // namespace
}  // namespace mc::test
