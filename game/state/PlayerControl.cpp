/*
 * Keeps one answer delegate in each world's local storage and asks it afresh on every Has call.
 */
#include "game/state/PlayerControl.h"

#include "engine/core/World.h"

namespace mc {

namespace {
struct Answer {
  PlayerControl::Source source;
};
}  // namespace

bool PlayerControl::Has() {
  if (!World::exists()) return true;
  const Source& source = World::current().Local<Answer>().source;
  // Testing alive first keeps the call from reaching a source whose object has gone.
  return !source.alive() || source();
}

void PlayerControl::SetSource(Source source) {
  World::current().Local<Answer>().source = std::move(source);
}

void PlayerControl::ClearSource(const Source& source) {
  if (!World::exists()) return;
  Source& now = World::current().Local<Answer>().source;
  if (now == source) now = {};
}

}  // namespace mc
