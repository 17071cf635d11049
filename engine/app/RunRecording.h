#pragma once
// --record and --replay. A recording keeps how a run started (the seed, the start options, the
// stored settings, the screen, the clock) and, frame by frame, every device event and the
// frame's length; its replay steps the same frames with the same input, the devices shut out,
// and so reaches the same state. The device clock of both runs is the recorded start plus the
// run's own unscaled time, so the daily clock and every time stored read the same.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/input/InputTape.h"
#include "engine/platform/DeviceClock.h"

namespace mc {

class EventSystem;
class SettingsStore;

// The device clock of a recorded or replayed run.
class RunClock : public Clock {
 public:
  explicit RunClock(std::int64_t startMicroseconds) : start_(startMicroseconds) {}
  WallTime Now() const override;
  std::int64_t startMicroseconds() const { return start_; }

 private:
  std::int64_t start_;
};

// How a recorded run started, as its replay needs it.
struct RunStart {
  unsigned long long seed = 0;
  int fps = 60;
  int screenWidth = 1280, screenHeight = 720;
  std::int64_t clockMicroseconds = 0;
  nlohmann::json settings = nlohmann::json::object();
  nlohmann::json game = nlohmann::json::object();
};
// False, with `error` naming the field, for a start a recording never writes.
bool ReadRunStart(const InputTape& tape, RunStart& out, std::string& error);

// The stored settings as a recording keeps them ({"key": {"int": 3}, ...}), and back.
nlohmann::json SettingsSnapshot(const SettingsStore& store);
// False, with `error`, for a snapshot that is not one.
bool RestoreSettings(const nlohmann::json& snapshot, SettingsStore& store, std::string& error);

class RunRecorder {
 public:
  // Listens to the devices from now on (before the window opens, so that a pad already plugged
  // in counts as the first frame's event).
  RunRecorder();
  ~RunRecorder();
  RunRecorder(const RunRecorder&) = delete;
  RunRecorder& operator=(const RunRecorder&) = delete;

  // Writes the start of the recording; false, with `error`, when the file cannot be written.
  bool Open(const std::filesystem::path& file, const nlohmann::json& start, float nominalDt,
            std::string& error);
  // One frame of the loop, through the recorder: what came in for it, and its length.
  void Step(float dt, const std::function<void(float)>& step);
  // The run has finished: the last frame. False, with `error`, when the recording could not be
  // written whole (a full disk): it then ends where the first write failed.
  bool Finish(std::string& error);

 private:
  void Add(const InputEvent& e);

  InputTapeWriter writer_;
  std::vector<InputEvent> pending_;
  bool stepping_ = false;
  std::uint64_t frame_ = 0;
  int screenWidth_ = 0, screenHeight_ = 0;
};

class RunReplayer {
 public:
  // Shuts the devices out: from now on only the recording gives input.
  explicit RunReplayer(const InputTape& tape);
  // What a recorded loss of the window's focus lets go of.
  void SetUi(EventSystem* ui) { ui_ = ui; }
  ~RunReplayer();
  RunReplayer(const RunReplayer&) = delete;
  RunReplayer& operator=(const RunReplayer&) = delete;

  // One frame of the loop: the recorded input and length; the last recorded frame ends the run.
  void Step(float dt, const std::function<void(float)>& step);
  std::uint64_t framesPlayed() const { return frame_; }
  bool complete() const { return frame_ >= tape_.lastFrame; }

 private:
  const InputTape& tape_;
  EventSystem* ui_ = nullptr;
  std::size_t next_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace mc
