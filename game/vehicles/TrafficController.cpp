/*
 * Turns trigger callbacks into a pause or resume of the car's path mover, stopping and starting
 * the wheel animations along with it. Enter and stay both hold the car and exit releases it, once
 * StopsTraffic accepts the collider.
 */
#include "game/vehicles/TrafficController.h"

#include "engine/anim/Animation.h"
#include "engine/motion/PathMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/state/Tags.h"

namespace mc {

bool TrafficController::StopsTraffic(const Collider* other) {
  if (!other || other->isTrigger()) return false;
  // A collider belongs to its body: the robot's or an enemy's parts count as the body.
  const Rigidbody* body = other->attachedRigidbody();
  const GameObject* who = body ? body->gameObject() : other->gameObject();
  return who && (who->CompareTag(Tags::Player) || who->CompareTag(Tags::Enemy));
}

void TrafficController::OnTriggerEnter(Collider* other) {
  if (StopsTraffic(other)) Hold();
}

// Repeats the hold on every call: when one of two bodies leaves and its exit releases the car, the
// body still inside stops it again.
void TrafficController::OnTriggerStay(Collider* other) {
  if (StopsTraffic(other)) Hold();
}

void TrafficController::OnTriggerExit(Collider* other) {
  if (StopsTraffic(other)) Release();
}

void TrafficController::Hold() {
  if (car) car->Pause();
  for (auto& wheel : wheelAnims)
    if (wheel) wheel->Stop();
}

void TrafficController::Release() {
  if (car) car->Resume();
  for (auto& wheel : wheelAnims)
    if (wheel) wheel->Play();
}

}  // namespace mc
