/*
 * Puts one spoken line on the HUD and takes it down after a delay. The static calls reach the HUD
 * through the world's live list, which OnEnable joins and OnDisable leaves, so callers hold no
 * reference to it. The countdown runs under a single routine id and belongs to the line now
 * showing.
 */
#include "game/flow/Subtitles.h"

#include "engine/core/World.h"
#include "game/state/AccessibilityOptions.h"

namespace mc {

namespace {
constexpr RoutineId kHideAfter{"HideAfter"};
}  // namespace

Subtitles* Subtitles::Live() {
  if (!World::exists()) return nullptr;
  auto items = World::current().Live<Subtitles>().Items();
  // With several enabled at once, the last in the list is used.
  return items.empty() ? nullptr : items.back();
}

bool Subtitles::Show(const std::string& words, float seconds, const std::string& speaker) {
  Subtitles* s = Live();
  if (!s || !AccessibilityOptions::Stored().subtitles || words.empty()) return false;
  s->Say(speaker.empty() ? words : speaker + ": " + words, seconds);
  return true;
}

void Subtitles::Hide() {
  if (Subtitles* s = Live()) s->TakeDown();
}

std::string Subtitles::Showing() {
  Subtitles* s = Live();
  if (!s || !s->line || !s->line->activeSelf() || !s->text) return {};
  return s->text->text;
}

void Subtitles::OnEnable() {
  world().Live<Subtitles>().Add(this, live_);
}

void Subtitles::OnDisable() {
  live_.Leave();
  TakeDown();
}

void Subtitles::Say(const std::string& words, float seconds) {
  if (text) text->text = words;
  SetActive(line, true);
  // Ends the earlier line's countdown, so that it cannot hide the new line: a 3 s line replaced
  // after 2 s would otherwise take its successor down 1 s later.
  StopRoutine(kHideAfter);
  StartRoutine(kHideAfter, HideAfter(seconds));
}

void Subtitles::TakeDown() {
  StopRoutine(kHideAfter);
  SetActive(line, false);
}

Routine Subtitles::HideAfter(float seconds) {
  co_await WaitForSeconds(seconds);
  SetActive(line, false);
}

}  // namespace mc
