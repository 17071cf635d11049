// Orders a friendly enemy takes from the player: follow me or stay, go there, change sides;
// and the joke it tells when pestered with orders.
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/combat/AI.h"

namespace mc {

namespace {
constexpr double kCommandGap = 0.5;
}

bool AI::JokePlaying() const {
  return jokeFx && jokePlaying + jokeFx->length() > Time::time;
}

void AI::PlayReply(const AudioClipPtr& first, const AudioClipPtr& second) {
  if ((!first && !second) || JokePlaying() || !vocalFx) return;
  const AudioClipPtr& pick = !second                  ? first
                             : !first                 ? second
                             : Random::value() < 0.5f ? first
                                                      : second;
  vocalFx->clip = pick;
  vocalFx->volume = vocalVol * EffectsVolume();
  vocalFx->pitch = Random::Range(0.94f, 1.f);
  vocalFx->Play();
}

void AI::CountJoke() {
  if (!jokeFx) return;
  if (Time::time - talkedTime < kCommandGap) {
    if (++jokeCount > jokeActivate) {
      const AudioClipPtr& joke = jokeFx2 && Random::value() < 0.5f ? jokeFx2 : jokeFx;
      if (vocalFx) {
        vocalFx->clip = joke;
        vocalFx->volume = vocalVol * EffectsVolume();
        vocalFx->pitch = 1.f;
        vocalFx->Play();
      }
      jokePlaying = Time::time;
      jokeCount = 0;
    }
  } else {
    jokeCount = 0;
  }
  talkedTime = Time::time;
}

void AI::CommandNPC() {
  if (factionNum != 1 || !followOnUse) return;
  // Rapid orders count towards the joke even when they come too fast to be obeyed.
  CountJoke();
  if (Time::time - commandedTime < kCommandGap) return;
  commandedTime = Time::time;
  cancelRotate = false;
  orderedMove = false;
  if (attackFinished && !turning) {
    if (GameObject* robot = ActiveRobot()) StartTurn(robot->transform().position(), 10.f, false);
  }
  if (followPlayer) {
    PlayReply(stayFx1, stayFx2);
    startPosition = transform().position();
    followPlayer = false;
  } else {
    PlayReply(followFx1, followFx2);
    followPlayer = true;
  }
}

void AI::GoToPosition(const Vector3& position, bool runToPos) {
  cancelRotate = true;
  orderedMove = runToPos;
  startPosition = position;
}

void AI::ChangeFaction(int factionChange) {
  factionNum = factionChange;
}

}  // namespace mc
