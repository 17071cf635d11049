/*
 * Turns one player entry into a list of calls, run at once or queued by their delay.
 */
#include "game/missions/SceneCue.h"

#include "game/missions/PlayerVolume.h"

namespace mc {

void SceneCue::OnTriggerEnter(Collider* other) {
  if (once || !IsPlayerCollider(other)) return;
  once = true;
  for (const Call& call : calls) {
    if (!call.run) continue;
    if (call.after <= 0.f)
      call.run();
    else
      Invoke("Cue", call.after, call.run);
  }
}

}  // namespace mc
