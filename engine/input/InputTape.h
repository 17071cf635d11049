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
#include <fstream>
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

  // Reads and checks a whole recording. False, with one line saying what is wrong and where,
  // for a file that is not a recording, is damaged, or was cut short.
  static bool Read(const std::filesystem::path& file, InputTape& out, std::string& error);
  static bool Parse(const std::string& text, const std::string& name, InputTape& out,
                    std::string& error);
};

class InputTapeWriter {
 public:
  bool Open(const std::filesystem::path& file, const nlohmann::json& start, float nominalDt,
            std::string& error);
  // Writes the frame if anything about it needs keeping, and flushes it to the file.
  void Write(const InputTape::Frame& frame);
  void Finish(std::uint64_t lastFrame);
  bool ok() const { return static_cast<bool>(out_); }

 private:
  std::ofstream out_;
  float dt_ = 1.f / 60.f;
};

}  // namespace mc
