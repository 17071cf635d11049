/*
 * Converts recorded input to text lines and back. The writer's order is Open, then Write for each
 * frame, then Finish; it leaves out whatever equals the nominal frame, and Parse fills that in
 * again from the header. Parse accepts the lines only in the order header, frames, end, and stops
 * at the first one it can't accept. Encode and Decode are the two halves of the event format and
 * share one tag table, so a change to either needs its match in the other.
 */
#include "engine/input/InputTape.h"

#include <cmath>
#include <sstream>

#include "engine/input/Input.h"

namespace mc {

using nlohmann::json;

namespace {
using Kind = InputEvent::Kind;

// Ties an event kind to the word that opens its array in the file.
struct Tag {
  Kind kind;
  const char* name;
};
// Searched by kind when writing and by name when reading. The names are part of the file format:
// renaming one makes existing recordings unreadable.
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
  // A kind without a row gets a tag that Decode refuses.
  return "?";
}

// Keys, pad buttons and pad axes are stored by name, so a recording doesn't depend on the enums'
// numbering. Flags are written as the integers 1 and 0 because Decode does not take true or false.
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
      static constexpr const char* kAxes[] = {"LeftX",  "LeftY",       "RightX",
                                              "RightY", "LeftTrigger", "RightTrigger"};
      // The names stand in PadAxis order, so code 4 gives LeftTrigger. The clamp keeps a code out
      // of range from reading past the table.
      return {tag, kAxes[std::clamp(e.code, 0, 5)], e.value.x};
    }
    case Kind::FocusLost:
      // Decode expects an array even when the tag is all there is.
      return json::array({tag});
  }
  return json::array();
}

// Reads one event; on failure says what was expected.
bool Decode(const json& j, InputEvent& e, std::string& why) {
  // The checks run from left to right: j[0] may be looked at only once j is known to be a
  // non-empty array.
  if (!j.is_array() || j.empty() || !j[0].is_string()) {
    why = "an event such as [\"key\", \"W\", 1]";
    return false;
  }
  const std::string tag = j[0].get<std::string>();
  const Tag* found = nullptr;
  for (const Tag& t : kTags)
    if (tag == t.name) found = &t;
  if (!found) {
    why = "a known event, not \"" + tag + "\"";
    return false;
  }
  // Starts from defaults, so fields that this kind doesn't use compare equal to those of a fresh
  // event. From here on e is altered even if decoding fails.
  e = InputEvent{};
  e.kind = found->kind;
  // This and the next three readers test the index and the JSON type before touching the element,
  // so a short array or a wrong type makes them return false instead of throwing or reading past
  // the end.
  auto number = [&](std::size_t i, float& out) {
    if (i >= j.size() || !j[i].is_number()) return false;
    double v = j[i].get<double>();
    out = static_cast<float>(v);
    return std::isfinite(v);
  };
  // Takes integers only: 2 passes, 2.0 does not.
  auto whole = [&](std::size_t i, int& out) {
    if (i >= j.size() || !j[i].is_number_integer()) return false;
    out = j[i].get<int>();
    return true;
  };
  auto flag = [&](std::size_t i, bool& out) {
    int v = 0;
    if (!whole(i, v) || (v != 0 && v != 1)) return false;
    out = v == 1;
    return true;
  };
  auto name = [&](std::size_t i, std::string& out) {
    if (i >= j.size() || !j[i].is_string()) return false;
    out = j[i].get<std::string>();
    return !out.empty();
  };
  // The exact number of elements the kind must have, tag included; it is compared once at the end.
  std::size_t size = 0;
  bool good = false;
  std::string text;
  switch (e.kind) {
    // As in the cases below, why is filled in whether or not the event is good; it matters only
    // when Decode returns false.
    case Kind::Key: {
      good = name(1, text) && flag(2, e.down);
      Key k = KeyFromName(text);
      // The name lookup runs even if name() failed, so its result may only narrow good, not
      // replace it.
      good = good && k != Key::Unknown;
      e.code = static_cast<int>(k);
      size = 3;
      why = "[\"key\", a key name, 1 or 0]";
      break;
    }
    case Kind::Axis:
      good = name(1, e.axis) && number(2, e.value.x);
      size = 3;
      why = "[\"axis\", an axis name, a number]";
      break;
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp:
      good = whole(1, e.code) && number(2, e.value.x) && number(3, e.value.y);
      size = 4;
      why = "[\"" + tag + "\", a finger, x, y]";
      break;
    case Kind::MouseMove:
      good = number(1, e.value.x) && number(2, e.value.y);
      size = 3;
      why = "[\"mouse\", x, y]";
      break;
    case Kind::MouseButton:
      // The same 0..2 range that the SDL backend reports.
      good = whole(1, e.code) && e.code >= 0 && e.code < 3 && flag(2, e.down);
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
  // Extra elements are refused too: ["key", "W", 1] has the 3 it needs, ["key", "W", 1, 0] has one
  // too many.
  return good && j.size() == size;
}

// Returns false so that a caller can set the error and leave in one statement.
bool Fail(std::string& error, const std::string& name, int line, const std::string& what) {
  error = name + " line " + std::to_string(line) + ": " + what;
  return false;
}
}  // namespace

bool InputTape::Read(const std::filesystem::path& file, InputTape& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the recording " + file.string();
    return false;
  }
  std::stringstream buf;
  // An empty file leaves buf empty, and Parse then reports it as having no header.
  buf << in.rdbuf();
  return Parse(buf.str(), file.string(), out, error);
}

// Clears out first and fills it as lines are accepted, so after a false return it may hold the
// part before the bad line; use it only on true. The name serves only for error messages.
bool InputTape::Parse(const std::string& text, const std::string& name, InputTape& out,
                      std::string& error) {
  out = InputTape{};
  std::istringstream in(text);
  std::string line;
  int number = 0;
  bool header = false, ended = false;
  // Frame numbers must exceed this, so the first listed frame is 1 or later.
  std::uint64_t previous = 0;
  while (std::getline(in, line)) {
    ++number;
    // Blank lines are skipped but still counted, which keeps the line numbers in errors right.
    if (line.empty()) continue;
    // The false turns exceptions off: malformed text comes back as a discarded value, tested next.
    json j = json::parse(line, nullptr, false);
    // The writer ends each line with a newline. If getline hit the end of the file before finding
    // one, a broken line is reported as cut short, otherwise as foreign text.
    if (j.is_discarded() || !j.is_object())
      return Fail(error, name, number,
                  in.eof() ? "a line cut short: the recording was not written to its end"
                           : "not a line of a recording (a JSON object)");
    if (!header) {
      if (!j.contains("mechcityRecording"))
        return Fail(error, name, number, "not a recording of mechcity --record");
      if (j["mechcityRecording"] != kVersion)
        return Fail(error, name, number,
                    "a recording of version " + std::to_string(kVersion) + ", not " +
                        j["mechcityRecording"].dump());
      if (!j.contains("dt") || !j["dt"].is_number() || !(j["dt"].get<double>() > 0.0))
        return Fail(error, name, number, "\"dt\", the frame length, a number above 0");
      if (!j.contains("start") || !j["start"].is_object())
        return Fail(error, name, number, "\"start\", how the run started");
      out.dt = j["dt"].get<float>();
      out.start = j["start"];
      header = true;
      continue;
    }
    if (ended) return Fail(error, name, number, "nothing after the end of the run");
    if (j.contains("end")) {
      // The end may equal the last listed frame but not precede it: after frame 12, 12 is accepted
      // and 11 is not. A negative number fails the unsigned test.
      if (!j["end"].is_number_unsigned() || j["end"].get<std::uint64_t>() < previous)
        return Fail(error, name, number, "\"end\", the last frame, not before a listed frame");
      out.lastFrame = j["end"].get<std::uint64_t>();
      ended = true;
      continue;
    }
    Frame f;
    // Numbers must rise strictly; gaps are normal and stand for frames the writer left out.
    if (!j.contains("f") || !j["f"].is_number_unsigned() || j["f"].get<std::uint64_t>() <= previous)
      return Fail(error, name, number, "\"f\", a frame number after the one before");
    f.index = previous = j["f"].get<std::uint64_t>();
    // The nominal length holds unless the line carries its own. That one may be 0, unlike the
    // header's.
    f.dt = out.dt;
    if (j.contains("dt")) {
      if (!j["dt"].is_number() || !(j["dt"].get<double>() >= 0.0) ||
          !std::isfinite(j["dt"].get<double>()))
        return Fail(error, name, number, "\"dt\", the frame's length, a number from 0");
      f.dt = j["dt"].get<float>();
    }
    if (j.contains("screen")) {
      const json& s = j["screen"];
      // Types and count are checked before the values are read, as get would throw on a wrong
      // type.
      if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() ||
          !s[1].is_number_integer() || s[0].get<int>() <= 0 || s[1].get<int>() <= 0)
        return Fail(error, name, number, "\"screen\", [width, height] in pixels");
      f.screen = std::array<int, 2>{s[0].get<int>(), s[1].get<int>()};
    }
    if (j.contains("e")) {
      if (!j["e"].is_array()) return Fail(error, name, number, "\"e\", a list of events");
      for (const json& ev : j["e"]) {
        InputEvent e;
        std::string why;
        if (!Decode(ev, e, why)) return Fail(error, name, number, why + ", not " + ev.dump());
        f.events.push_back(std::move(e));
      }
    }
    out.frames.push_back(std::move(f));
  }
  // Reached without a header only if the text had no lines or just blank ones.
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

// Replaces an existing file and writes the header line, which Parse requires to come first.
bool InputTapeWriter::Open(const std::filesystem::path& file, const json& start, float nominalDt,
                           std::string& error) {
  out_.open(file, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = "cannot write the recording " + file.string();
    return false;
  }
  // Write compares with this value and omits a matching length, so it must be the one put in the
  // header.
  dt_ = nominalDt;
  out_ << json{{"mechcityRecording", InputTape::kVersion}, {"dt", nominalDt}, {"start", start}}
              .dump()
       << '\n'
       << std::flush;
  return ok();
}

void InputTapeWriter::Write(const InputTape::Frame& f) {
  // Skips a frame that Parse's reader can infer: no events, no screen change and exactly the
  // nominal length. The comparison is exact, so the slightest difference in dt is recorded. Frames
  // must come with rising numbers from 1, or Parse will refuse the file.
  if (!out_ || (f.events.empty() && f.dt == dt_ && !f.screen)) return;
  json j{{"f", f.index}};
  if (f.dt != dt_) j["dt"] = f.dt;
  if (f.screen) j["screen"] = {(*f.screen)[0], (*f.screen)[1]};
  if (!f.events.empty()) {
    json events = json::array();
    for (const InputEvent& e : f.events) events.push_back(Encode(e));
    j["e"] = std::move(events);
  }
  out_ << j.dump() << '\n' << std::flush;
}

// Adds the line that marks the run as complete; without it Parse rejects the recording. lastFrame
// must not be below the last frame written.
void InputTapeWriter::Finish(std::uint64_t lastFrame) {
  if (!out_) return;
  out_ << json{{"end", lastFrame}}.dump() << '\n' << std::flush;
  out_.close();
}

}  // namespace mc
