#pragma once
// A monkey soak: random taps on the active controls, held buttons, keys, axes, slider moves
// and waits, one event before each frame, while the game's own checks watch for a broken
// invariant or a stuck screen. Seeded, and headless runs step fixed frames, so a run that finds
// something is found again with the same seed and event count.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Input.h"

namespace mc {

class Button;

// Where the player is, as the game names it, and whether the screen must move on by itself.
struct MonkeyScreen {
  std::string name;
  // Seconds of real time within which this screen is due to change; negative: it may stay.
  double changeDueWithin = -1.0;
};

// What the game tells the monkey; everything is optional.
struct MonkeyRules {
  std::vector<std::string> avoidOps;  // operations never pressed (quitting the game)
  std::vector<Key> keys;
  // Whether a key may be pressed now (a key that would press an avoided control may not).
  std::function<bool(Key)> keyAllowed;
  std::vector<std::string> axes;
  std::function<MonkeyScreen()> screen;
  // The broken invariants at this moment (coins, health, time scale...); empty when all hold.
  std::function<std::vector<std::string>()> check;
  // Takes the game somewhere the events may not reach soon (the next level of a round), every
  // `jumpEvery` events; `jump` is the count of jumps so far.
  std::function<std::string(long long jump)> jumpTo;
  long long jumpEvery = 0;
};

class Monkey {
 public:
  Monkey(MonkeyRules rules, std::uint64_t seed, long long events);

  // Called before every frame: checks the game, then plays the next event unless one is still
  // running (a wait, a held button).
  void BeforeFrame();
  bool done() const { return done_; }
  bool failed() const { return !failures_.empty(); }
  const std::vector<std::string>& failures() const { return failures_; }
  long long eventsPlayed() const { return played_; }
  // Events played by kind, screens seen, and what went wrong (with the last events before it).
  std::string Report() const;

 private:
  enum class Kind { Tap, Hold, Key, Axis, Slide, Wait, Count };

  std::uint64_t Next();
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  void Play();
  void Fail(const std::string& what);
  void Note(const std::string& event);
  std::vector<Button*> Pressable() const;

  MonkeyRules rules_;
  std::uint64_t state_;
  long long events_;
  long long played_ = 0;
  long long jumps_ = 0;
  int framesToWait_ = 0;
  Ref<Button> held_;
  std::vector<Key> keysDown_;
  std::string screen_;
  double screenSince_ = 0.0;
  std::map<std::string, long long> screensSeen_;
  long long byKind_[static_cast<int>(Kind::Count)] = {};
  std::vector<std::string> recent_;  // the last events, for a failure report
  std::vector<std::string> failures_;
  bool done_ = false;
};

}  // namespace mc
