/*
 * Plays random input into the running game and watches for broken rules and screens that stay too
 * long. BeforeFrame drives it, once per frame: it releases last frame's keys, runs the checks,
 * sits out any wait, releases a held button, and then plays one event or jump. Play picks the
 * event by weight and sets framesToWait_ when the next one must come later. The first failure, or
 * the last event, sets done_ and quits the application; Report then tells what happened.
 */
#include "engine/harness/Monkey.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace mc {

namespace {
constexpr std::size_t kRecentEvents = 40;
// Indexed by Kind, as kWeights in Play is, so all three must keep the same order.
constexpr const char* kKindNames[] = {"tap", "hold", "key", "axis", "slide", "wait"};

void CollectSliders(GameObject* o, std::vector<Slider*>& out) {
  // An inactive object hides its whole subtree; a disabled slider only leaves out itself, and its
  // children are still visited.
  if (!o->activeInHierarchy()) return;
  if (auto* s = o->GetComponent<Slider>(); s && s->isActiveAndEnabled() && s->interactable)
    out.push_back(s);
  for (auto& c : o->children()) CollectSliders(c.get(), out);
}

std::string Fixed(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}
}  // namespace

// The same seed gives the same draws, but the same events only while the game offers the same
// buttons, sliders and keys at each draw.
Monkey::Monkey(MonkeyRules rules, std::uint64_t seed, long long events)
    : rules_(std::move(rules)), state_(seed ^ 0x9E3779B97F4A7C15ull), events_(events) {}

// splitmix64: the monkey's own generator, so its draws never move the game's.
std::uint64_t Monkey::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void Monkey::Note(const std::string& event) {
  recent_.push_back("#" + std::to_string(played_) + " " + event);
  // Drops the oldest entry, so a long run keeps only the last 40 for the report.
  if (recent_.size() > kRecentEvents) recent_.erase(recent_.begin());
}

// Exit code 1 marks a failed run; reaching the event count quits with 0.
void Monkey::Fail(const std::string& what) {
  failures_.push_back("after event " + std::to_string(played_) + " (frame " +
                      std::to_string(Time::frameCount) + ", screen " + screen_ + "): " + what);
  done_ = true;
  Application::Quit(1);
}

std::vector<Button*> Monkey::Pressable() const {
  std::vector<Button*> out;
  for (Button* b : Button::live()) {
    if (!b->isActiveAndEnabled() || !b->interactable) continue;
    bool avoided = false;
    for (auto& op : rules_.avoidOps) avoided = avoided || b->Binds(op);
    if (!avoided) out.push_back(b);
  }
  return out;
}

void Monkey::BeforeFrame() {
  if (done_) return;
  if (Time::frameCount == 0) return;  // the first scene's first frame runs first
  // Released before the wait is looked at, so a key tap lasts one frame whatever comes next.
  for (Key k : keysDown_) Input::SetKey(k, false);
  keysDown_.clear();

  // Every rule broken in this frame is recorded before done_ stops the run.
  if (rules_.check)
    for (auto& broken : rules_.check()) Fail(broken);
  if (done_) return;
  if (rules_.screen) {
    MonkeyScreen now = rules_.screen();
    if (now.name != screen_) {
      screen_ = now.name;
      screenSince_ = Time::unscaledTime;
      // Counts arrivals at a screen, not frames spent on it. A negative changeDueWithin below
      // means the screen may stay for good.
      ++screensSeen_[screen_];
    } else if (now.changeDueWithin >= 0 &&
               Time::unscaledTime - screenSince_ > now.changeDueWithin) {
      Fail("stuck: the screen did not change for " + Fixed(Time::unscaledTime - screenSince_) +
           " s, where it is due within " + Fixed(now.changeDueWithin) + " s");
      return;
    }
  }

  if (framesToWait_ > 0) {
    --framesToWait_;
    return;
  }
  // Reached only when the wait has run out, so the button stays down for all of it; the next event
  // is played in this same frame.
  if (Button* b = held_.get()) {
    b->PointerUp(true);
    held_ = nullptr;
  }
  // Comes after the wait and the release, so the last event also runs its full length.
  if (played_ >= events_) {
    done_ = true;
    Application::Quit(0);
    return;
  }
  // With jumpEvery at 100, jumps take the place of events 100, 200 and so on. They count towards
  // played_ but not in byKind_.
  if (rules_.jumpTo && rules_.jumpEvery > 0 && played_ > 0 && played_ % rules_.jumpEvery == 0) {
    Note("jump: " + rules_.jumpTo(jumps_++));
    ++played_;
    return;
  }
  Play();
  ++played_;
  // A sign of life in long soaks.
  if (played_ % 50000 == 0)
    Log::Info("monkey: " + std::to_string(played_) + " of " + std::to_string(events_) + " events");
}

void Monkey::Play() {
  // Weights of the kinds of event: mostly taps, keys and axes, some holds, slides and waits.
  static constexpr int kWeights[] = {40, 8, 16, 16, 4, 16};
  int total = 0;
  for (int w : kWeights) total += w;
  // The weights add up to 100. A roll of 50 loses 40 for tap and 8 for hold, and the 2 left is
  // under 16, so it is a key.
  int roll = Below(total), k = 0;
  while (roll >= kWeights[k]) roll -= kWeights[k++];
  Kind kind = static_cast<Kind>(k);

  switch (kind) {
    case Kind::Tap:
    case Kind::Hold: {
      auto buttons = Pressable();
      if (buttons.empty()) {
        // Counted as a wait in the report; framesToWait_ stays 0, so the next event comes in the
        // next frame.
        kind = Kind::Wait;
        Note("wait 1 frame (nothing to press)");
        break;
      }
      Button* b = buttons[static_cast<std::size_t>(Below(static_cast<int>(buttons.size())))];
      std::string path = b->gameObject()->path();
      if (kind == Kind::Tap) {
        Note("tap " + path);
        b->Click();
      } else {
        // The button is released in the call after the wait ends: a wait of 30 holds it for 31
        // frames, hence the + 1 in the note.
        framesToWait_ = 1 + Below(90);
        Note("hold " + path + " for " + std::to_string(framesToWait_ + 1) + " frames");
        b->PointerDown();
        held_ = b;
      }
      break;
    }
    case Kind::Key: {
      // With no keys to choose from, the event leaves no note but still counts as a key; axes and
      // sliders do the same.
      if (rules_.keys.empty()) break;
      Key key = rules_.keys[static_cast<std::size_t>(Below(static_cast<int>(rules_.keys.size())))];
      if (rules_.keyAllowed && !rules_.keyAllowed(key)) {
        Note("key " + std::string(KeyName(key)) + " held back");
        break;
      }
      Note("key " + std::string(KeyName(key)) + " tap");
      Input::SetKey(key, true);
      keysDown_.push_back(key);
      break;
    }
    case Kind::Axis: {
      if (rules_.axes.empty()) break;
      const std::string& axis =
          rules_.axes[static_cast<std::size_t>(Below(static_cast<int>(rules_.axes.size())))];
      // Often all the way, sometimes a little, sometimes let go.
      static constexpr float kValues[] = {-1.f, -0.5f, -0.1f, 0.f, 0.f, 0.1f, 0.5f, 1.f};
      float v = kValues[Below(8)];
      Note("axis " + axis + " " + Fixed(v));
      // The value isn't reset in the next frame as keys are; it stands until another axis event
      // sets it.
      Input::SetAxis(axis, v);
      break;
    }
    case Kind::Slide: {
      std::vector<Slider*> sliders;
      World::current().ForEachLoadedScene([&](Scene& s) {
        for (auto* root : s.GetRootGameObjects()) CollectSliders(root, sliders);
      });
      if (sliders.empty()) break;
      Slider* s = sliders[static_cast<std::size_t>(Below(static_cast<int>(sliders.size())))];
      float t = static_cast<float>(Below(101)) / 100.f;
      Note("slide " + s->gameObject()->path() + " " + Fixed(t));
      s->SetNormalizedValue(t);
      break;
    }
    case Kind::Wait:
    case Kind::Count: {
      // Mostly short; now and then long enough for timed steps (loading, dialogs) to run out.
      framesToWait_ = Below(6) == 0 ? 60 + Below(360) : Below(30);
      Note("wait " + std::to_string(framesToWait_) + " frames");
      break;
    }
  }
  ++byKind_[static_cast<int>(kind)];
}

std::string Monkey::Report() const {
  std::ostringstream out;
  out << "monkey: " << played_ << " events over " << Time::frameCount << " frames ("
      << Fixed(Time::unscaledTime) << " s of game time):";
  for (int k = 0; k < static_cast<int>(Kind::Count); ++k)
    out << " " << byKind_[k] << " " << kKindNames[k];
  out << "; " << jumps_ << " jumps\n";
  out << "monkey: " << screensSeen_.size() << " screens seen:";
  for (auto& [name, times] : screensSeen_) out << " [" << name << "] x" << times;
  out << "\n";
  for (auto& f : failures_) out << "monkey: FAILED " << f << "\n";
  // Reporting before the monkey is done means that something else ended the game, which counts as
  // a failure and also brings out the recent events below.
  if (!done_)
    out << "monkey: FAILED the game ended after " << played_ << " of " << events_ << " events\n";
  if (failures_.empty() && done_) {
    out << "monkey: no failures";
  } else {
    out << "monkey: the last events before it:\n";
    for (auto& e : recent_) out << "monkey:   " << e << "\n";
  }
  return out.str();
}

}  // namespace mc
