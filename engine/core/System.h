#pragma once
// An engine module that takes part in the frame loop (input, physics, animation, audio, render).
namespace mc {

class Scene;

class System {
 public:
  virtual ~System() = default;
  // Start of the frame, before Update: poll devices, sample input.
  virtual void BeginFrame() {}
  // One fixed step of Time::fixedDeltaTime, after FixedUpdate of the behaviours.
  virtual void FixedStep(float /*dt*/) {}
  // After Update and the timed sequences: state machines, root motion, IK.
  virtual void Animate() {}
  // After LateUpdate.
  virtual void Render() {}
  // Last thing of the frame.
  virtual void EndFrame() {}
  // A scene's objects are about to be destroyed.
  virtual void SceneUnloading(Scene&) {}
};

}  // namespace mc
