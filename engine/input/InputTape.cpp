/*
 * Turns input events into lines of JSON and back. InputTapeWriter puts out a header with the
 * version, the nominal frame length and the start data, then a line for each frame that differs
 * from a quiet one, then an end line; InputTape::Parse expects that order and stops at the first
 * line that does not fit. Encode and Decode are the two halves of the event format and share one
 * table of tags, so a change to one needs its match in the other. The writer is used as Open,
 * Write for the frames in rising order, then Finish.
 */
#include "engine/input/InputTape.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/core/JsonLimits.h"
#include "engine/core/RegularFile.h"
#include "engine/input/Input.h"

namespace mc {

using nlohmann::json;

namespace {
using Kind = InputEvent::Kind;

struct Tag {
  Kind kind;
  const char* name;
};
// Both directions use these words, so changing one makes existing recordings unreadable. A kind
// without an entry would be written as "?", which Decode refuses.
constexpr Tag kTags[] = {{Kind::Key, "key"},
                         {Kind::Axis, "axis"},
                         {Kind::PointerDown, "down"},
                         {Kind::PointerMove, "move"},
                         {Kind::PointerUp, "up"},
                         {Kind::MouseMove, "mouse"},
                         {Kind::MouseButton, "button"},
                         {Kind::PadConnected, "pad"},
                         {Kind::PadButton, "padbutton"},
                         {Kind::PadAxis, "padaxis"},
                         {Kind::FocusLost, "blur"}};

const char* TagOf(Kind k) {
  for (const Tag& t : kTags)
    if (t.kind == k) return t.name;
  return "?";
}

// Writes an event as a flat array whose first element is the tag: W going down becomes ["key",
// "W", 1]. Keys and pad controls go by name, not by number, so reordering their enums does not
// change what a recording means.
json Encode(const InputEvent& e) {
  const char* tag = TagOf(e.kind);
  switch (e.kind) {
    case Kind::Key:
      return {tag, std::string(KeyName(static_cast<Key>(e.code))), e.down ? 1 : 0};
    case Kind::Axis:
      return {tag, e.axis, e.value.x};
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp:
      return {tag, e.code, e.value.x, e.value.y};
    case Kind::MouseMove:
      return {tag, e.value.x, e.value.y};
    case Kind::MouseButton:
      return {tag, e.code, e.down ? 1 : 0};
    case Kind::PadConnected:
      return {tag, e.down ? 1 : 0};
    case Kind::PadButton:
      return {tag, std::string(PadButtonName(static_cast<PadButton>(e.code))), e.down ? 1 : 0};
    case Kind::PadAxis: {
      // Must keep the order of PadAxis and use names that PadAxisFromName accepts. The clamp keeps
      // the index inside the six entries.
      static constexpr const char* kAxes[] = {"LeftX",  "LeftY",       "RightX",
                                              "RightY", "LeftTrigger", "RightTrigger"};
      return {tag, kAxes[std::clamp(e.code, 0, 5)], e.value.x};
    }
    case Kind::FocusLost:
      return json::array({tag});
  }
  return json::array();
}

// The bounds of what a recording may hold. A run is at most a day long; a frame at most a
// minute (a longer one is a stalled machine, not play); a screen at most 16384 pixels a side;
// a position at most a million pixels from the corner; fingers are the ids the devices give.
constexpr double kMaxRunSeconds = 24.0 * 3600.0;
constexpr double kMaxFrameSeconds = 60.0;
// The small allowance admits a length of 1/1000 that rounding has left just below, such as
// 0.0009999999. Being above zero, the bound also keeps the division in LastFrameAllowed finite.
constexpr double kMinNominalDt = 1.0 / 1000.0 - 1e-9;
constexpr std::int64_t kMaxScreenSide = 16384;
constexpr double kMaxCoordinate = 1e6;
constexpr std::int64_t kMaxFinger = 1 << 16;

// The whole number at `j`, when it is one within [lo, hi].
bool WholeIn(const json& j, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
  // Unsigned comes first because the library counts such values as integers too. Comparing with hi
  // before the cast stops a number past the signed range from turning negative; hi itself must not
  // be negative. A number written as 3.0 is refused.
  if (j.is_number_unsigned()) {
    if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) return false;
    out = static_cast<std::int64_t>(j.get<std::uint64_t>());
  } else if (j.is_number_integer()) {
    out = j.get<std::int64_t>();
  } else {
    return false;
  }
  return out >= lo && out <= hi;
}

// The number at `j`, when it is one within [lo, hi] (NaN is not).
bool NumberIn(const json& j, double lo, double hi, double& out) {
  if (!j.is_number()) return false;
  out = j.get<double>();
  return out >= lo && out <= hi;
}

// Reads one event; on failure says what was expected.
bool Decode(const json& j, InputEvent& e, std::string& why) {
  if (!j.is_array() || j.empty() || !j[0].is_string()) {
    why = "an event such as [\"key\", \"W\", 1]";
    return false;
  }
  const std::string tag = j[0].get<std::string>();
  const Tag* found = nullptr;
  for (const Tag& t : kTags)
    if (tag == t.name) found = &t;
  if (!found) {
    why = "a known event, not \"" + Excerpt(tag) + "\"";
    return false;
  }
  // Starts from a blank event, so fields the kind does not use keep their defaults. On failure e
  // may be half filled and must be dropped, as ReadFrame does.
  e = InputEvent{};
  e.kind = found->kind;
  auto number = [&](std::size_t i, float& out) {
    double v = 0.0;
    if (i >= j.size() || !NumberIn(j[i], -kMaxCoordinate, kMaxCoordinate, v)) return false;
    out = static_cast<float>(v);
    return true;
  };
  auto whole = [&](std::size_t i, std::int64_t lo, std::int64_t hi, int& out) {
    std::int64_t v = 0;
    // The size is tested first because indexing a const array past its end is undefined in the
    // library.
    if (i >= j.size() || !WholeIn(j[i], lo, hi, v)) return false;
    out = static_cast<int>(v);
    return true;
  };
  auto flag = [&](std::size_t i, bool& out) {
    int v = 0;
    if (!whole(i, 0, 1, v)) return false;
    out = v == 1;
    return true;
  };
  auto name = [&](std::size_t i, std::string& out) {
    if (i >= j.size() || !j[i].is_string()) return false;
    out = j[i].get<std::string>();
    return !out.empty() && out.size() <= 64;
  };
  // size is the exact number of elements the kind needs, tag included; the return compares it, so
  // ["key", "W", 1, 5] fails for having four instead of three.
  std::size_t size = 0;
  bool good = false;
  std::string text;
  switch (e.kind) {
    case Kind::Key: {
      good = name(1, text) && flag(2, e.down);
      Key k = KeyFromName(text);
      good = good && k != Key::Unknown;
      e.code = static_cast<int>(k);
      size = 3;
      why = "[\"key\", a key name, 1 or 0]";
      break;
    }
    case Kind::Axis:
      good = name(1, e.axis) && number(2, e.value.x);
      size = 3;
      why = "[\"axis\", an axis name of up to 64 characters, a number]";
      break;
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp:
      good = whole(1, 0, kMaxFinger, e.code) && number(2, e.value.x) && number(3, e.value.y);
      size = 4;
      why = "[\"" + tag + "\", a finger, x, y]";
      break;
    case Kind::MouseMove:
      good = number(1, e.value.x) && number(2, e.value.y);
      size = 3;
      why = "[\"mouse\", x, y]";
      break;
    case Kind::MouseButton:
      good = whole(1, 0, 2, e.code) && flag(2, e.down);
      size = 3;
      why = "[\"button\", 0, 1 or 2, 1 or 0]";
      break;
    case Kind::PadConnected:
      good = flag(1, e.down);
      size = 2;
      why = "[\"pad\", 1 or 0]";
      break;
    case Kind::PadButton: {
      good = name(1, text) && flag(2, e.down);
      auto b = PadButtonFromName(text);
      good = good && b.has_value();
      if (b) e.code = static_cast<int>(*b);
      size = 3;
      why = "[\"padbutton\", a pad button name, 1 or 0]";
      break;
    }
    case Kind::PadAxis: {
      good = name(1, text) && number(2, e.value.x);
      auto a = PadAxisFromName(text);
      good = good && a.has_value();
      if (a) e.code = static_cast<int>(*a);
      size = 3;
      why = "[\"padaxis\", a stick axis name, a number]";
      break;
    }
    case Kind::FocusLost:
      good = true;
      size = 1;
      break;
  }
  return good && j.size() == size;
}

bool Fail(std::string& error, const std::string& name, int line, const std::string& what) {
  error = name + " line " + std::to_string(line) + ": " + what;
  return false;
}

// Reads the recording's first line into `out`; false with what is wrong.
bool ReadHeader(const json& j, InputTape& out, std::string& what) {
  if (!j.contains("mechcityRecording")) {
    what = "not a recording of mechcity --record";
    return false;
  }
  if (j["mechcityRecording"] != InputTape::kVersion) {
    what = "a recording of version " + std::to_string(InputTape::kVersion) + ", not " +
           Excerpt(j["mechcityRecording"].dump());
    return false;
  }
  double dt = 0.0;
  if (!j.contains("dt") || !NumberIn(j["dt"], kMinNominalDt, 1.0, dt)) {
    what = "\"dt\", the frame length, a number from 0.001 to 1";
    return false;
  }
  if (!j.contains("start") || !j["start"].is_object()) {
    what = "\"start\", how the run started";
    return false;
  }
  out.dt = static_cast<float>(dt);
  out.start = j["start"];
  return true;
}

// The last frame number a recording of frames `dt` long may name.
std::uint64_t LastFrameAllowed(float dt) {
  // A day divided by the frame length: 0.02 gives 4320000. ReadHeader has already kept dt within
  // range, so the result fits the signed numbers ReadFrame compares with.
  return static_cast<std::uint64_t>(kMaxRunSeconds / static_cast<double>(dt));
}

// Reads one frame line after `previous`; false with what is wrong.
bool ReadFrame(const json& j, const InputTape& tape, std::uint64_t previous, InputTape::Frame& f,
               std::string& what) {
  const std::uint64_t last = LastFrameAllowed(tape.dt);
  std::int64_t index = 0;
  // Frame numbers must rise strictly. previous is 0 before the first frame line, so the lowest
  // number accepted is 1, and after frame 7 the next may be 8 or more.
  if (!j.contains("f") || !WholeIn(j["f"], static_cast<std::int64_t>(previous) + 1,
                                   static_cast<std::int64_t>(last), index)) {
    what = "\"f\", a frame number after the one before, within a day of play (frame " +
           std::to_string(last) + ")";
    return false;
  }
  f.index = static_cast<std::uint64_t>(index);
  // Write leaves "dt" out when it equals the nominal length, so the tape's own value fills the
  // gap.
  f.dt = tape.dt;
  if (j.contains("dt")) {
    double dt = 0.0;
    if (!NumberIn(j["dt"], 0.0, kMaxFrameSeconds, dt)) {
      what = "\"dt\", the frame's length, a number from 0 to 60 seconds";
      return false;
    }
    f.dt = static_cast<float>(dt);
  }
  if (j.contains("screen")) {
    const json& s = j["screen"];
    std::int64_t w = 0, h = 0;
    if (!s.is_array() || s.size() != 2 || !WholeIn(s[0], 1, kMaxScreenSide, w) ||
        !WholeIn(s[1], 1, kMaxScreenSide, h)) {
      what = "\"screen\", [width, height] in pixels, 1 to 16384 each";
      return false;
    }
    f.screen = std::array<int, 2>{static_cast<int>(w), static_cast<int>(h)};
  }
  if (j.contains("e")) {
    if (!j["e"].is_array()) {
      what = "\"e\", a list of events";
      return false;
    }
    // File order is kept, since the order within a frame matters: a mouse press lands at the
    // position reported before it.
    for (const json& ev : j["e"]) {
      InputEvent e;
      std::string why;
      if (!Decode(ev, e, why)) {
        what = why + ", not " + Excerpt(ev.dump());
        return false;
      }
      f.events.push_back(std::move(e));
    }
  }
  return true;
}
}  // namespace

bool InputTape::Read(const std::filesystem::path& file, InputTape& out, std::string& error) {
  RegularFileRead read = ReadRegularFile(file, kMaxFileBytes);
  if (!read.ok()) {
    error = "cannot read the recording " + file.string() + " (" +
            (read.status == RegularFileRead::Status::Missing ? std::string("no such file")
                                                             : read.problem) +
            ")";
    return false;
  }
  return Parse(read.text, file.string(), out, error);
}

// Walks the text line by line through three stages: header, frames, end. out is filled as it goes,
// so after a false return it may hold part of a run and should not be played.
bool InputTape::Parse(const std::string& text, const std::string& name, InputTape& out,
                      std::string& error) {
  out = InputTape{};
  const std::string_view all(text);
  int number = 0;
  bool header = false, ended = false;
  std::uint64_t previous = 0;
  std::size_t events = 0;
  for (std::size_t at = 0; at < all.size();) {
    std::size_t eol = all.find('\n', at);
    const bool lastLine = eol == std::string_view::npos;
    if (lastLine) eol = all.size();
    const std::string_view line = all.substr(at, eol - at);
    at = eol + 1;
    ++number;
    if (line.empty()) continue;
    // Length and nesting are checked before parsing, so that an oversized or very deep line never
    // reaches the JSON parser.
    if (line.size() > kMaxLineBytes)
      return Fail(error, name, number,
                  "a line longer than " + std::to_string(kMaxLineBytes) +
                      " bytes, more than a recording writes");
    if (JsonNestingDepth(line) > kMaxJsonDepth)
      return Fail(error, name, number,
                  "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    // The false turns exceptions off; bad text comes back as a discarded value. The writer ends
    // each line with a newline, so a broken line without one is reported as cut short.
    json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object())
      return Fail(error, name, number,
                  lastLine ? "a line cut short: the recording was not written to its end"
                           : "not a line of a recording (a JSON object)");
    std::string what;
    if (!header) {
      if (!ReadHeader(j, out, what)) return Fail(error, name, number, what);
      header = true;
      continue;
    }
    if (ended) return Fail(error, name, number, "nothing after the end of the run");
    if (j.contains("end")) {
      std::int64_t last = 0;
      // The end may lie past the last listed frame, because quiet frames are not written: after
      // frame 120, an end of 300 is fine and 119 is not.
      if (!WholeIn(j["end"], static_cast<std::int64_t>(previous),
                   static_cast<std::int64_t>(LastFrameAllowed(out.dt)), last))
        return Fail(error, name, number,
                    "\"end\", the last frame, not before a listed frame and within a day of "
                    "play");
      out.lastFrame = static_cast<std::uint64_t>(last);
      ended = true;
      continue;
    }
    Frame f;
    if (!ReadFrame(j, out, previous, f, what)) return Fail(error, name, number, what);
    events += f.events.size();
    if (events > kMaxEvents)
      return Fail(error, name, number,
                  "more than " + std::to_string(kMaxEvents) + " events, more than a run records");
    previous = f.index;
    out.frames.push_back(std::move(f));
  }
  if (!header) {
    error = name + ": an empty file, not a recording";
    return false;
  }
  if (!ended) {
    error = name + " ends at line " + std::to_string(number) +
            " without the end of the run: the recorded run did not finish, or the file was cut "
            "short";
    return false;
  }
  return true;
}

// A writer destroyed before Finish leaves a file without its end line, which Parse reports as a
// run that did not finish.
InputTapeWriter::~InputTapeWriter() {
  if (fd_ >= 0) ::close(fd_);
}

bool InputTapeWriter::Open(const std::filesystem::path& file, const json& start, float nominalDt,
                           std::string& error) {
  file_ = file;
  error_.clear();
  fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd_ < 0) {
    error = "cannot write the recording " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  dt_ = nominalDt;
  Put(json{{"mechcityRecording", InputTape::kVersion}, {"dt", nominalDt}, {"start", start}});
  error = error_;
  return ok();
}

void InputTapeWriter::Put(const json& line) {
  if (!ok()) return;
  // One write a line, straight to the file: a crash keeps every line written before it.
  const std::string text = line.dump() + '\n';
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    // write may take only part of the text, so the loop carries on from where it stopped; an
    // interrupted call is repeated.
    const ssize_t n = ::write(fd_, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A result of 0 sets no errno, so it is reported as a full disk.
      error_ = "cannot write the recording " + file_.string() + ": " +
               std::strerror(n < 0 ? errno : ENOSPC);
      // Whole lines only: a reader then says the run did not finish, not that a line is torn.
      [[maybe_unused]] const int cut = ::ftruncate(fd_, static_cast<off_t>(written_));
      ::close(fd_);
      fd_ = -1;
      return;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  // Grows only after a whole line, which gives the cut above its target: with 500 bytes written, a
  // line that fails after 30 more is cut from 530 back to 500.
  written_ += text.size();
}

void InputTapeWriter::Write(const InputTape::Frame& f) {
  // A frame with no events, the nominal length and no screen size needs no line: its absence says
  // the same.
  if (!ok() || (f.events.empty() && f.dt == dt_ && !f.screen)) return;
  json j{{"f", f.index}};
  if (f.dt != dt_) j["dt"] = f.dt;
  if (f.screen) j["screen"] = {(*f.screen)[0], (*f.screen)[1]};
  if (!f.events.empty()) {
    json events = json::array();
    for (const InputEvent& e : f.events) events.push_back(Encode(e));
    j["e"] = std::move(events);
  }
  Put(j);
  // Added once: the test at the top turns later frames away after a failure.
  if (!ok()) error_ += " (it ends before frame " + std::to_string(f.index) + ")";
}

bool InputTapeWriter::Finish(std::uint64_t lastFrame) {
  if (ok()) {
    Put(json{{"end", lastFrame}});
    // Delayed write errors can surface at fsync or close, so both are checked. EINVAL and EROFS
    // are let pass because they mean the target does not support syncing.
    if (ok() && (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS))
      error_ = "cannot write the recording " + file_.string() + ": " + std::strerror(errno);
    if (fd_ >= 0 && ::close(fd_) != 0 && error_.empty())
      error_ = "cannot write the recording " + file_.string() + ": " + std::strerror(errno);
    fd_ = -1;
  }
  return error_.empty();
}

}  // namespace mc
