/*
 * Captures a run's input frame by frame and plays it back. RunRecorder queues what Input's
 * observer reports and writes the queue once the step has run; RunReplayer applies the same events
 * before its step. Both count frames from 1, and that index ties a tape entry to its frame. The
 * start data is checked by ReadRunStart, while RunClock derives the time from the recorded start
 * instead of the system clock.
 */
#include "engine/app/RunRecording.h"

#include <variant>

#include "engine/core/Application.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"

namespace mc {

using nlohmann::json;

// With start_ at 1,000,000, 2.5 s of unscaled time and an offset of 60, the result is 63,500,000
// microseconds past WallTime{}. The offset is a stored setting in seconds, and counts as 0 while
// no world exists.
WallTime RunClock::Now() const {
  const int offset =
      World::exists() ? World::current().settings().GetInt("deviceClockOffset", 0) : 0;
  const auto run = std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::duration<double>(Time::unscaledTime));
  return WallTime{} + std::chrono::microseconds(start_) + run + std::chrono::seconds(offset);
}

// Tests each field's presence and type before reading it and stops at the first bad one, so `out`
// may be partly filled when this returns false.
bool ReadRunStart(const InputTape& tape, RunStart& out, std::string& error) {
  const json& s = tape.start;
  auto bad = [&](const std::string& what) {
    error = what;
    return false;
  };
  if (!s.contains("seed") || !s["seed"].is_number_unsigned())
    return bad("\"seed\", the random seed, a whole number from 0");
  out.seed = s["seed"].get<unsigned long long>();
  if (!s.contains("fps") || !s["fps"].is_number_integer() || s["fps"].get<int>() < 1 ||
      s["fps"].get<int>() > 1000)
    return bad("\"fps\", frames per second, 1 to 1000");
  out.fps = s["fps"].get<int>();
  const json* screen = s.contains("screen") ? &s["screen"] : nullptr;
  if (!screen || !screen->is_array() || screen->size() != 2 || !(*screen)[0].is_number_integer() ||
      !(*screen)[1].is_number_integer() || (*screen)[0].get<int>() <= 0 ||
      (*screen)[1].get<int>() <= 0)
    return bad("\"screen\", [width, height] in pixels");
  out.screenWidth = (*screen)[0].get<int>();
  out.screenHeight = (*screen)[1].get<int>();
  if (!s.contains("clock") || !s["clock"].is_number_integer())
    return bad("\"clock\", the device clock at the start in microseconds");
  out.clockMicroseconds = s["clock"].get<std::int64_t>();
  if (!s.contains("settings") || !s["settings"].is_object())
    return bad("\"settings\", the stored settings at the start");
  // A trial restore into a scratch store finds a malformed entry here, before any live store is
  // touched.
  SettingsStore check;
  if (!RestoreSettings(s["settings"], check, error)) return false;
  out.settings = s["settings"];
  // The one optional field: when missing or not an object it becomes an empty object.
  out.game = s.contains("game") && s["game"].is_object() ? s["game"] : json::object();
  return true;
}

json SettingsSnapshot(const SettingsStore& store) {
  json out = json::object();
  // Not a structured binding: clang 14 cannot capture one in the lambda.
  for (const auto& entry : store.values()) {
    const std::string& key = entry.first;
    std::visit(
        [&](auto&& v) {
          using T = std::decay_t<decltype(v)>;
          // The type name is the tag RestoreSettings uses to pick the setter, so the two must
          // agree: a float 0.5 under "volume" becomes {"volume": {"float": 0.5}}.
          const char* type = std::is_same_v<T, int>     ? "int"
                             : std::is_same_v<T, float> ? "float"
                                                        : "string";
          out[key] = json{{type, v}};
        },
        entry.second);
  }
  return out;
}

// Adds to the store without clearing it, and entries set before a bad one stay set. {"float": 3}
// is accepted, while {"int": 3.5} is refused.
bool RestoreSettings(const json& snapshot, SettingsStore& store, std::string& error) {
  if (!snapshot.is_object()) {
    error = "the recorded settings are not a list of stored values";
    return false;
  }
  for (const auto& item : snapshot.items()) {
    const json& v = item.value();
    if (v.is_object() && v.size() == 1 && v.contains("int") && v["int"].is_number_integer())
      store.SetInt(item.key(), v["int"].get<int>());
    else if (v.is_object() && v.size() == 1 && v.contains("float") && v["float"].is_number())
      store.SetFloat(item.key(), v["float"].get<float>());
    else if (v.is_object() && v.size() == 1 && v.contains("string") && v["string"].is_string())
      store.SetString(item.key(), v["string"].get<std::string>());
    else {
      error = "the recorded setting \"" + item.key() +
              "\" is not {\"int\"|\"float\"|\"string\": value}";
      return false;
    }
  }
  return true;
}

RunRecorder::RunRecorder() {
  Input::SetObserver([this](const InputEvent& e) {
    // An axis set while a frame runs is the game's own widgets (the joystick, the touch pad)
    // working from what the devices did; only an axis set between frames (a script's) is input.
    if (e.kind == InputEvent::Kind::Axis && stepping_) return;
    Add(e);
  });
}

// The observer holds `this`, so it must be gone before the recorder is.
RunRecorder::~RunRecorder() {
  Input::SetObserver(nullptr);
}

bool RunRecorder::Open(const std::filesystem::path& file, const json& start, float nominalDt,
                       std::string& error) {
  // The baseline for Step, which records a size only when it differs from this one.
  screenWidth_ = Screen::width;
  screenHeight_ = Screen::height;
  return writer_.Open(file, start, nominalDt, error);
}

// Only the newest pending event is compared, which keeps the order around presses: two mouse moves
// in a row become the second one, but move, click, move stays three events. Fingers and pad axes
// must also match by code, and named axes by name.
void RunRecorder::Add(const InputEvent& e) {
  // A run of moves (the mouse, a finger, a stick) leaves the state the last one left.
  using K = InputEvent::Kind;
  if (!pending_.empty()) {
    InputEvent& last = pending_.back();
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
  // Compared before the step, just as the replay sets the size before its own step.
  if (Screen::width != screenWidth_ || Screen::height != screenHeight_) {
    screenWidth_ = Screen::width;
    screenHeight_ = Screen::height;
    f.screen = std::array<int, 2>{screenWidth_, screenHeight_};
  }
  // While this is set, the observer drops axis events.
  stepping_ = true;
  step(dt);
  stepping_ = false;
  // What came in since the last frame and while this one ran: this frame first saw it.
  f.events = std::move(pending_);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly for the next frame.
  pending_.clear();
  writer_.Write(f);
}

void RunRecorder::Finish() {
  writer_.Finish(frame_);
}

// Keeps a reference, so the tape must outlive the replayer.
RunReplayer::RunReplayer(const InputTape& tape) : tape_(tape) {
  Input::MuteDevices(true);
}

RunReplayer::~RunReplayer() {
  Input::MuteDevices(false);
}

// Ignores the length it is given. A frame with no tape entry runs for the tape's nominal dt
// without input: with entries for 1 and 4, frames 2 and 3 do so. next_ moves only on a match, so
// entries must be in ascending index order.
void RunReplayer::Step(float, const std::function<void(float)>& step) {
  ++frame_;
  float dt = tape_.dt;
  if (next_ < tape_.frames.size() && tape_.frames[next_].index == frame_) {
    const InputTape::Frame& f = tape_.frames[next_++];
    dt = f.dt;
    if (f.screen) Screen::SetSize((*f.screen)[0], (*f.screen)[1]);
    for (const InputEvent& e : f.events) {
      if (e.kind == InputEvent::Kind::FocusLost) {
        // Focus loss goes to the UI rather than to Input, and is skipped when no UI was set.
        if (ui_) ui_->ReleaseAll();
      } else {
        Input::Apply(e);
      }
    }
  }
  // The recorded run ended with this frame; so does its replay.
  if (frame_ >= tape_.lastFrame && !Application::isQuitting()) Application::Quit(0);
  // Runs after the quit request, so the last recorded frame is still stepped.
  step(dt);
}

}  // namespace mc
