#pragma once
// What the mission volumes share: who may set them off, and the model they hide once they have
// fired.
namespace mc {

class Collider;
class GameObject;

// The robot: a collider whose own object carries the tag "Player". A child collider with
// another tag, on the robot or anywhere else, does not count.
bool IsPlayerCollider(const Collider* other);

// Switches off the skinned-mesh renderers of `volume`'s child `index` and everything under it
// (a person is a compound of rigid parts); nothing when there is no such child.
void HideChildModel(GameObject* volume, int index);

}  // namespace mc
