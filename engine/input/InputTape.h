#pragma once
// A recorded run: how it started, and every device event with the frame that first saw it and
// each frame's length, so that a replay steps the same frames with the same input.
//
// The file is text, one JSON object a line, written as the run goes (a crash keeps every frame
// but the last):
//   {"mechcityRecording": 1, "dt": 0.016666668, "start": {...}}   the nominal frame length, and
//                                                     how the run started (seed, settings, options)
//   {"f": 12, "dt": 0.021, "screen": [1280, 720], "e": [["key", "Escape", 1], ...]}
//                                                     a frame with input, a screen size change or
//                                                     a length other than the nominal one
//   {"end": 5400}                                     the last frame: the run finished
// Frames not listed had no input and the nominal length. Events:
//   ["key", KEY, 1|0]  ["axis", NAME, VALUE]  ["down"|"move"|"up", FINGER, X, Y]  ["mouse", X, Y]
//   ["button", MOUSEBUTTON, 1|0]  ["pad", 1|0]  ["padbutton", BUTTON, 1|0]  ["padaxis", AXIS,
//   VALUE]
//   ["blur"]
#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace mc {

struct InputTape {
  static constexpr int kVersion = 1;

  struct Frame {
    std::uint64_t index = 0;
    float dt = 0.f;
    std::vector<InputEvent> events;
    std::optional<std::array<int, 2>> screen;  // the screen's size from this frame on
  };

  float dt = 1.f / 60.f;
  nlohmann::json start = nlohmann::json::object();
  std::vector<Frame> frames;  // the listed frames, in order
  std::uint64_t lastFrame = 0;

  // A recording comes from outside (a player sends one with a bug report): it is read only from
  // a regular file of at most kMaxFileBytes, a line of at most kMaxLineBytes nested at most
  // kMaxJsonDepth deep, at most kMaxEvents events in all, and every number in it within what a
  // run can hold (a day of play, a minute a frame, a screen of 16384 pixels a side, positions
  // within a million pixels). Hours of play stay far below each.
  static constexpr std::size_t kMaxFileBytes = 64u << 20;
  static constexpr std::size_t kMaxLineBytes = 4u << 20;
  static constexpr std::size_t kMaxEvents = 2'000'000;

  // Reads and checks a whole recording. False, with one line saying what is wrong and where,
  // for a file that is not a recording, is damaged, was cut short or holds more than a run.
  static bool Read(const std::filesystem::path& file, InputTape& out, std::string& error);
  static bool Parse(const std::string& text, const std::string& name, InputTape& out,
                    std::string& error);
};

// Writes a recording as the run goes. The first write that fails (a full disk) stops it and is
// kept in error(): the run plays on, and says at its end that its recording is incomplete.
class InputTapeWriter {
 public:
  InputTapeWriter() = default;
  ~InputTapeWriter();
  InputTapeWriter(const InputTapeWriter&) = delete;
  InputTapeWriter& operator=(const InputTapeWriter&) = delete;

  bool Open(const std::filesystem::path& file, const nlohmann::json& start, float nominalDt,
            std::string& error);
  // Writes the frame if anything about it needs keeping, straight to the file.
  void Write(const InputTape::Frame& frame);
  // Writes the last frame and closes the file. False when any part could not be written.
  bool Finish(std::uint64_t lastFrame);
  bool ok() const { return fd_ >= 0 && error_.empty(); }
  // Why the recording is incomplete; empty while every write has landed.
  const std::string& error() const { return error_; }

 private:
  void Put(const nlohmann::json& line);

  std::filesystem::path file_;
  int fd_ = -1;
  std::size_t written_ = 0;  // bytes of whole lines in the file
  std::string error_;
  float dt_ = 1.f / 60.f;
};

}  // namespace mc
