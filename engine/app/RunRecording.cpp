/*
 * Turns a run into a tape and steps a tape back as a run. The recorder gathers events from Input's
 * observer in a pending list and hands them to the writer with the frame it steps. The replayer
 * mutes the devices and, before a step, feeds in that frame's screen size, events and length. Both
 * count frames from 1 and must be stepped once per frame of the loop, or the tape's indexes stop
 * lining up with the run.
 */
#include "engine/app/RunRecording.h"

#include <cmath>
#include <limits>
#include <variant>

#include "engine/core/Application.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

namespace mc {

using nlohmann::json;

// Sums the start, the run's unscaled time and the stored offset in seconds, which counts as 0
// while no world exists. A start of 1,000,000, 2.5 s of run and an offset of 60 read as 63.5 s
// after the epoch.
WallTime RunClock::Now() const {
  const int offset =
      World::exists() ? World::current().settings().GetInt("deviceClockOffset", 0) : 0;
  const auto run = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::duration<double>(Time::unscaledTime));
  return WallTime{} + std::chrono::microseconds(start_) + run + std::chrono::seconds(offset);
}

namespace {
// The whole number `key` of `s`, when it is one within [lo, hi] (read wide: a bigger one must not
// wrap round into the range).
bool WholeValue(const json& v, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  // Without this test 18446744073709551615 would come out of the signed read as -1 and pass
  // wherever lo is negative. `hi` itself must not be negative, since the cast would make it a huge
  // bound.
  if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi))
    return false;
  // Also true for unsigned numbers, but not for a float, so 3.0 is refused.
  if (!v.is_number_integer()) return false;
  out = v.get<std::int64_t>();
  return out >= lo && out <= hi;
}
bool WholeField(const json& s, const char* key, std::int64_t lo, std::int64_t hi,
                std::int64_t& out) {
  return s.contains(key) && WholeValue(s[key], lo, hi, out);
}
// The device clock of a run lies between 1970 and the year 3000, in microseconds.
constexpr std::int64_t kLatestClock = 32503680000LL * 1000000LL;
constexpr std::int64_t kMaxScreenSide = 16384;
}  // namespace

// Fills `out` field by field, so after a failure it may hold a mix of new and old values; use it
// only when this returns true.
bool ReadRunStart(const InputTape& tape, RunStart& out, std::string& error) {
  const json& s = tape.start;
  auto bad = [&](const std::string& what) {
    error = what;
    return false;
  };
  if (!s.contains("seed") || !s["seed"].is_number_unsigned())
    return bad("\"seed\", the random seed, a whole number from 0");
  out.seed = s["seed"].get<unsigned long long>();
  std::int64_t fps = 0;
  if (!WholeField(s, "fps", 1, 1000, fps)) return bad("\"fps\", frames per second, 1 to 1000");
  out.fps = static_cast<int>(fps);
  const json* screen = s.contains("screen") ? &s["screen"] : nullptr;
  std::int64_t width = 0, height = 0;
  // The array and size tests must come first, as they keep the indexing below within bounds.
  if (!screen || !screen->is_array() || screen->size() != 2 ||
      !WholeValue((*screen)[0], 1, kMaxScreenSide, width) ||
      !WholeValue((*screen)[1], 1, kMaxScreenSide, height))
    return bad("\"screen\", [width, height] in pixels, 1 to 16384 each");
  out.screenWidth = static_cast<int>(width);
  out.screenHeight = static_cast<int>(height);
  if (!WholeField(s, "clock", 0, kLatestClock, out.clockMicroseconds))
    return bad(
        "\"clock\", the device clock at the start in microseconds, between 1970 and the year "
        "3000");
  if (!s.contains("settings") || !s["settings"].is_object())
    return bad("\"settings\", the stored settings at the start");
  // A trial restore into a throwaway store, so a bad setting is reported here and the replay's own
  // store is untouched.
  SettingsStore check;
  if (!RestoreSettings(s["settings"], check, error)) return false;
  out.settings = s["settings"];
  // Optional, unlike the fields above: a missing or malformed "game" becomes an empty object.
  out.game = s.contains("game") && s["game"].is_object() ? s["game"] : json::object();
  return true;
}

// The type is kept as the inner key because RestoreSettings picks the setter by it; a bare 3 would
// not tell an int from a float.
json SettingsSnapshot(const SettingsStore& store) {
  json out = json::object();
  // Not a structured binding: clang 14 cannot capture one in the lambda.
  for (const auto& entry : store.values()) {
    const std::string& key = entry.first;
    std::visit(
        [&](auto&& v) {
          using T = std::decay_t<decltype(v)>;
          const char* type = std::is_same_v<T, int>     ? "int"
                             : std::is_same_v<T, float> ? "float"
                                                        : "string";
          out[key] = json{{type, v}};
        },
        entry.second);
  }
  return out;
}

// Sets values as it goes: on failure the entries before the bad one are already stored, and keys
// the snapshot lacks keep their old values. A number out of range fails rather than wraps, such as
// 3000000000 as an int or 1e300 as a float.
bool RestoreSettings(const json& snapshot, SettingsStore& store, std::string& error) {
  if (!snapshot.is_object()) {
    error = "the recorded settings are not a list of stored values";
    return false;
  }
  for (const auto& item : snapshot.items()) {
    const json& v = item.value();
    std::int64_t whole = 0;
    if (v.is_object() && v.size() == 1 && v.contains("int") &&
        WholeValue(v["int"], std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                   whole))
      store.SetInt(item.key(), static_cast<int>(whole));
    else if (v.is_object() && v.size() == 1 && v.contains("float") && v["float"].is_number() &&
             std::isfinite(v["float"].get<float>()))
      store.SetFloat(item.key(), v["float"].get<float>());
    else if (v.is_object() && v.size() == 1 && v.contains("string") && v["string"].is_string())
      store.SetString(item.key(), v["string"].get<std::string>());
    else {
      error = "the recorded setting \"" + Excerpt(item.key()) +
              "\" is not {\"int\"|\"float\"|\"string\": value}";
      return false;
    }
  }
  return true;
}

RunRecorder::RunRecorder() {
  Input::SetObserver([this](const InputEvent& e) {
    // An axis set while a frame runs is the game's own code working from what the devices did,
    // which the recording already holds; only an axis set between frames (a script's) is input.
    if (e.kind == InputEvent::Kind::Axis && stepping_) return;
    Add(e);
  });
}

// The observer captured `this`, so it must be gone before the recorder is.
RunRecorder::~RunRecorder() {
  Input::SetObserver(nullptr);
}

bool RunRecorder::Open(const std::filesystem::path& file, const json& start, float nominalDt,
                       std::string& error) {
  // The baseline for Step, which notes a size only when it differs from the last one seen.
  screenWidth_ = Screen::width;
  screenHeight_ = Screen::height;
  return writer_.Open(file, start, nominalDt, error);
}

void RunRecorder::Add(const InputEvent& e) {
  // A run of moves (the mouse, a finger, a stick) leaves the state the last one left.
  using K = InputEvent::Kind;
  if (!pending_.empty()) {
    InputEvent& last = pending_.back();
    // Only neighbours merge, so order against other events survives: move, move, key, move is kept
    // as move, key, move. Fingers and pad axes merge only with the same code.
    bool same = last.kind == e.kind &&
                ((e.kind == K::MouseMove) ||
                 ((e.kind == K::PointerMove || e.kind == K::PadAxis) && last.code == e.code) ||
                 (e.kind == K::Axis && last.axis == e.axis));
    if (same) {
      last = e;
      return;
    }
  }
  pending_.push_back(e);
}

void RunRecorder::Step(float dt, const std::function<void(float)>& step) {
  InputTape::Frame f;
  f.index = ++frame_;
  f.dt = dt;
  // Compared before the step, so a size changed during this frame is written with the next one.
  if (Screen::width != screenWidth_ || Screen::height != screenHeight_) {
    screenWidth_ = Screen::width;
    screenHeight_ = Screen::height;
    f.screen = std::array<int, 2>{screenWidth_, screenHeight_};
  }
  stepping_ = true;
  step(dt);
  stepping_ = false;
  // What came in since the last frame and while this one ran: this frame first saw it.
  f.events = std::move(pending_);
  // A moved-from vector has no guaranteed content; clearing makes it empty for the next frame.
  pending_.clear();
  writer_.Write(f);
}

bool RunRecorder::Finish(std::string& error) {
  if (writer_.Finish(frame_)) return true;
  error = writer_.error();
  return false;
}

// Keeps a reference, so the tape must outlive the replayer.
RunReplayer::RunReplayer(const InputTape& tape) : tape_(tape) {
  Input::MuteDevices(true);
}

RunReplayer::~RunReplayer() {
  Input::MuteDevices(false);
}

// Ignores the length passed in. With entries for frames 1 and 4, frames 2 and 3 run at the tape's
// nominal length without events while `next_` waits at the second entry, so entries must be in
// rising index order.
void RunReplayer::Step(float, const std::function<void(float)>& step) {
  ++frame_;
  float dt = tape_.dt;
  if (next_ < tape_.frames.size() && tape_.frames[next_].index == frame_) {
    const InputTape::Frame& f = tape_.frames[next_++];
    dt = f.dt;
    if (f.screen) Screen::SetSize((*f.screen)[0], (*f.screen)[1]);
    for (const InputEvent& e : f.events) {
      if (e.kind == InputEvent::Kind::FocusLost) {
        if (ui_) ui_->ReleaseAll();
      } else {
        Input::Apply(e);
      }
    }
  }
  // The recorded run ended with this frame; so does its replay.
  if (frame_ >= tape_.lastFrame && !Application::isQuitting()) Application::Quit(0);
  // Comes after the quit request, so the last frame is stepped too.
  step(dt);
}

}  // namespace mc
