/*
 * Feeds broken and valid JSON to the loaders of animator graphs and clip sets and checks the
 * outcome. For bad data the contract is one AnimationDataError whose text gives the file, the path
 * of the field and what was expected there, on a single short line. The valid case covers a graph
 * that builds on a base file, with layers and poses merged by name. The last tests cover input
 * made to exhaust the loader, such as very deep nesting, megabyte strings and paths that aren't
 * regular files.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {

// Turns the thrown error into text the tables can compare. If parsing succeeds, the placeholder
// matches none of the expected messages, so a missing error shows up as a failed row. Another
// exception type isn't caught here and fails the test.
std::string ErrorOf(const std::string& json) {
  try {
    AnimatorController::Parse(json, "bad.json");
  } catch (const AnimationDataError& e) {
    return e.what();
  }
  return "(no error)";
}

// A valid one-layer graph with `state` as its only state's extra fields.
std::string WithState(const std::string& extra, const std::string& more = "") {
  // The first literal breaks off right after the name "A", so `extra` comes without a leading
  // comma and the comma is put in here. `more` lands after the object of B2 and must bring its own
  // comma. With `"length": -1` as `extra`, state 0 reads {"name": "A", "length": -1}. The
  // parameters F, B and T and the pose p exist so that the rows can refer to them, rightly or
  // wrongly.
  return R"({"name": "g", "parameters": [{"name": "F", "type": "Float"}, {"name": "B", "type": "Bool"},
    {"name": "T", "type": "Trigger"}], "poses": {"p": {}},
    "layers": [{"name": "Base Layer", "states": [{"name": "A")" +
         (extra.empty() ? "" : ", " + extra) + R"(}, {"name": "B2"})" + more + "]}]}";
}

TEST(AnimatorControllerLoad, BadDataNamesTheFileTheFieldAndTheExpectation) {
  // `message` is matched as a part of the error. Rows that start with "bad.json:" also pin the
  // file name and the whole path, while the shorter ones pin just the end of the path and the
  // expectation. When the wording of an error changes in the parser, its row has to change too.
  struct Case {
    std::string json;
    std::string message;
  } cases[] = {
      {"{", "bad.json: (file): expected valid JSON"},
      {R"({"name": "g"})", "bad.json: layers: expected an array (the field is missing)"},
      {R"({"name": "g", "layers": []})", "bad.json: layers: expected at least one layer"},
      {R"([1])", "bad.json: (top level): expected an object"},
      {WithState(R"("lenght": 2)"),
       "bad.json: layers[0].states[0].lenght: expected no such field (known fields: name, tag, "
       "length"},
      {WithState(R"("length": -1)"),
       "bad.json: layers[0].states[0].length: expected seconds, greater than 0, got -1"},
      {WithState(R"("length": "long")"),
       "bad.json: layers[0].states[0].length: expected a number, got \"long\""},
      {WithState(R"("transitions": [{"to": "Nope", "exitTime": 1}])"),
       "bad.json: layers[0].states[0].transitions[0].to: expected the name of a state of layer "
       "'Base Layer', got \"Nope\""},
      {WithState(R"("transitions": [{"to": "B2"}])"),
       "bad.json: layers[0].states[0].transitions[0]: expected conditions or an exitTime"},
      {WithState(
           R"("transitions": [{"to": "B2", "conditions": [{"parameter": "Q", "mode": "If"}]}])"),
       "bad.json: layers[0].states[0].transitions[0].conditions[0].parameter: expected the name of "
       "a parameter of this graph, got \"Q\""},
      {WithState(
           R"("transitions": [{"to": "B2", "conditions": [{"parameter": "F", "mode": "If"}]}])"),
       "conditions[0].mode: expected a comparison (Greater, Less, ...) for the number 'F'"},
      {WithState(
           R"("transitions": [{"to": "B2", "conditions": [{"parameter": "F", "mode": "Equals", "threshold": 1}]}])"),
       "conditions[0].mode: expected Greater or Less for the float 'F'"},
      {WithState(
           R"("transitions": [{"to": "B2", "conditions": [{"parameter": "B", "mode": "Greater", "threshold": 1}]}])"),
       "conditions[0].mode: expected If or IfNot for the bool/trigger 'B'"},
      {WithState(
           R"("transitions": [{"to": "B2", "conditions": [{"parameter": "F", "mode": "Greater"}]}])"),
       "conditions[0].threshold: expected a number (the field is missing)"},
      {WithState(
           R"("transitions": [{"to": "B2", "conditions": [{"parameter": "F", "mode": "Above", "threshold": 1}]}])"),
       "conditions[0].mode: expected one of If, IfNot, Greater, Less, Equals, NotEqual, got "
       "\"Above\""},
      {WithState(R"("transitions": [{"to": "B2", "exitTime": 1, "duration": -0.1}])"),
       "transitions[0].duration: expected seconds, 0 or more, got -0.1"},
      {WithState(R"("events": [{"time": 1.5, "function": "X"}])"),
       "bad.json: layers[0].states[0].events[0].time: expected a normalized time from 0 to 1, got "
       "1.5"},
      {WithState(R"("events": [{"time": 0.5}])"),
       "events[0].function: expected a string (the field is missing)"},
      {WithState(R"("pose": "q")"),
       "bad.json: layers[0].states[0].pose: expected the name of a pose defined under \"poses\", "
       "got \"q\""},
      {WithState(
           R"("rootMotion": {"parameters": ["F"], "samples": [{"at": [1, 2], "velocity": [0, 0, 1]}]})"),
       "rootMotion.samples[0].at: expected 1 number(s), one per parameter, got [1,2]"},
      {WithState(R"("rootMotion": {"parameters": ["B"], "samples": [{"at": 0}]})"),
       "rootMotion.parameters[0]: expected the name of a Float or Int parameter, got \"B\""},
      {WithState(R"("rootMotion": {"velocity": [0, 1]})"),
       "rootMotion.velocity: expected an array of 3 numbers, got [0,1]"},
      {WithState(R"("speedParameter": "B")"),
       "speedParameter: expected the name of a Float or Int parameter"},
      {WithState("", R"(, {"name": "A"})"),
       "layers[0].states[2].name: expected a state name not used before in the layer, got \"A\""},
      {R"({"name": "g", "layers": [{"name": "L", "states": [{"name": "A"}], "anyState": [{"to": "A", "exitTime": 0.5}]}]})",
       "layers[0].anyState[0].exitTime: expected no exit time on an any-state transition"},
      {R"({"name": "g", "parameters": [{"name": "X", "type": "Double"}], "layers": [{"name": "L", "states": [{"name": "A"}]}]})",
       "bad.json: parameters[0].type: expected one of Float, Int, Bool, Trigger, got \"Double\""},
      {R"({"name": "g", "layers": [{"name": "L", "defaultState": "Z", "states": [{"name": "A"}]}]})",
       "bad.json: layers[0].defaultState: expected the name of a state of layer 'L', got \"Z\""},
      {R"({"name": "g", "layers": [{"name": "L", "states": [{"name": "A"}]}, {"name": "L", "states": [{"name": "A"}]}]})",
       "bad.json: layers[1].name: expected a layer name not used before"},
      {R"({"name": "g", "layers": [{"name": "L", "states": [{"name": "A"}]}, {"name": "M", "weight": 2, "states": [{"name": "A"}]}]})",
       "bad.json: layers[1].weight: expected a weight from 0 to 1, got 2"},
  };
  for (auto& c : cases) {
    std::string got = ErrorOf(c.json);
    EXPECT_NE(got.find(c.message), std::string::npos)
        << "got: " << got << "\nwanted: " << c.message;
    // A quoted value or a parser message with a line break in it would split the log entry, so it
    // must not get through.
    EXPECT_EQ(got.find('\n'), std::string::npos) << got;  // one line
  }
}

// Covers reading from disk: a graph merged over its base, then errors in the graph itself, in the
// base it names and in the path given to Load.
TEST(AnimatorControllerLoad, FilesAndBaseGraphs) {
  test::TempDir dir;
  auto write = [&](const char* name, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete before Load opens it.
    std::ofstream(dir.path() / name) << text;
  };
  // Supplies two layers and two poses. The graph that builds on it redefines one of each and adds
  // one layer.
  write("base.json", R"({"name": "base", "parameters": [{"name": "AxisX", "type": "Float"}],
    "poses": {"idle": {}, "walk": {}},
    "layers": [{"name": "Base Layer", "states": [{"name": "Idle", "pose": "idle"}]},
               {"name": "Upper", "weight": 1, "states": [{"name": "Empty"}]}]})");
  // "Base Layer" and the pose "walk" repeat names from the base and so replace them, while "Carry"
  // is new. The base is named by a bare file name and is found in the directory of this file.
  write("fly.json",
        R"({"name": "fly", "base": "base.json", "parameters": [{"name": "Hover", "type": "Bool"}],
    "poses": {"walk": {"a": {"base": [1, 2, 3]}}},
    "layers": [{"name": "Base Layer", "states": [{"name": "Fly.Hover", "pose": "walk"}]},
               {"name": "Carry", "weight": 1, "states": [{"name": "Hold"}]}]})");
  // Its base is fine. The fault lies in its own layer, so the error must name broken.json and not
  // base.json.
  write(
      "broken.json",
      R"({"name": "b", "base": "base.json", "layers": [{"name": "Base Layer", "states": [{"name": "A", "loop": 1}]}]})");
  // Valid JSON whose base doesn't exist. The error is expected to name the absent file.
  write("orphan.json", R"({"name": "o", "base": "nowhere.json"})");

  auto fly = AnimatorController::Load(dir.path() / "fly.json");
  EXPECT_EQ(fly->name(), "fly");
  ASSERT_EQ(fly->layers().size(), 3u);  // replaced in place, added at the end
  // The full path is the layer's name, a dot and the state's name. The dot inside "Fly.Hover" is
  // part of the state's own name.
  EXPECT_EQ(fly->layers()[0].states[0].fullPath, "Base Layer.Fly.Hover");
  EXPECT_EQ(fly->layers()[1].name, "Upper");
  EXPECT_EQ(fly->layers()[2].name, "Carry");
  // A parameter of the base and one of the derived graph, so the two lists are joined. The check
  // is for 0 or more because the order of the indices isn't part of the test.
  EXPECT_GE(fly->FindParameter("AxisX"), 0);
  EXPECT_GE(fly->FindParameter("Hover"), 0);
  // idle comes from the base and walk exists in both files under one name, which makes two and not
  // three.
  EXPECT_EQ(fly->poses().size(), 2u);
  // The part after the last dot is enough to find the state.
  EXPECT_EQ(fly->FindState(0, "Hover"), 0);

  // Gives back an empty text when nothing is thrown. The searches below then find nothing, which
  // fails the test.
  auto error = [&](const char* name) -> std::string {
    try {
      AnimatorController::Load(dir.path() / name);
    } catch (const AnimationDataError& e) {
      return e.what();
    }
    return "";
  };
  EXPECT_NE(error("broken.json")
                .find("broken.json: layers[0].states[0].loop: expected true or false, got 1"),
            std::string::npos)
      << error("broken.json");
  EXPECT_NE(error("orphan.json").find("nowhere.json: (file): expected a readable file"),
            std::string::npos);
  EXPECT_NE(error("missing.json").find("missing.json: (file): expected a readable file"),
            std::string::npos);
}

// Clip sets report errors in the same form as graphs: file, field path, expectation. The last row
// shows that a pose must be defined in the set before a clip may name it.
TEST(AnimationClipSetLoad, BadClipsAreNamed) {
  struct Case {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"name": "c", "clips": [{"name": "a", "length": 1, "wrapMode": "Forever"}]})",
       "clips.json: clips[0].wrapMode: expected one of Default, Once, Clamp, Loop, PingPong, "
       "ClampForever, got \"Forever\""},
      {R"({"name": "c", "clips": [{"name": "a"}]})",
       "clips.json: clips[0].length: expected a number (the field is missing)"},
      {R"({"name": "c", "clips": [{"name": "a", "length": 1}, {"name": "a", "length": 2}]})",
       "clips.json: clips[1].name: expected a clip name not used before"},
      {R"({"name": "c", "clips": [{"name": "a", "length": 1, "pose": "p"}]})",
       "clips.json: clips[0].pose: expected the name of a pose"},
  };
  for (auto& c : cases) {
    std::string got = "(no error)";
    try {
      AnimationClipSet::Parse(c.json, "clips.json");
    } catch (const AnimationDataError& e) {
      got = e.what();
    }
    EXPECT_NE(got.find(c.message), std::string::npos) << got;
  }
}

// Hostile or damaged graph and clip files: one short line each, never a crash or a hang.
TEST(AnimatorControllerLoad, HostileDataGivesOneShortLine) {
  // 100,000 open brackets with their closing ones: well-formed JSON, but a parser that recurses
  // per level without a limit could run out of stack.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // One mebibyte of text. It is used as a key, a value, a layer name and as plain garbage, since
  // an error message may quote any of these.
  const std::string big(1 << 20, 'x');
  // The rows put the oversized parts in different places, so the depth limit has to hold inside a
  // field as well as at the top. The last row is about range: 4294967296 is 2^32, which would
  // become 0 if it were cut to 32 bits, and it must be refused instead.
  struct Case {
    std::string json;
    std::string message;
  } cases[] = {
      {R"({"name": )" + deep + "}", "bad.json: (file): expected JSON nested at most 64 levels"},
      {R"({"name": "g", "layers": [{"name": "L", "states": [{"name": "A", "tag": )" + deep +
           "}]}]}",
       "expected JSON nested at most 64 levels"},
      {R"({"name": "g", ")" + big + R"(": 1})", "bad.json: xxxxxxxx"},
      {R"({"name": "g", "layers": [{"name": "L", "states": [{"name": "A", "speed": ")" + big +
           R"("}]}]})",
       "layers[0].states[0].speed: expected a number, got \"xxxx"},
      {R"({"name": "g", "layers": [{"name": ")" + big + R"(", "states": [{"name": "A"}],
           "defaultState": "B"}]})",
       "layers[0].defaultState: expected the name of a state of layer 'xxxx"},
      {R"({"name": "g", "layers": [)" + big + "]}", "bad.json: (file): expected valid JSON"},
      {R"({"name": "g", "parameters": [{"name": "I", "type": "Int", "default": 4294967296}],
           "layers": [{"name": "L", "states": [{"name": "A"}]}]})",
       "parameters[0].default: expected an integer from -2147483648 to 2147483647"},
  };
  for (auto& c : cases) {
    std::string got = ErrorOf(c.json);
    // Prints just the first 300 characters, or a failing row could pour a megabyte into the test
    // output.
    EXPECT_NE(got.find(c.message), std::string::npos) << "got: " << got.substr(0, 300);
    // Shows that long names and values are shortened when quoted. Without that, the rows with the
    // mebibyte string would give errors of about that size.
    EXPECT_LT(got.size(), 400u) << got.substr(0, 300);
    EXPECT_EQ(got.find('\n'), std::string::npos);
  }
  std::string clips = "(no error)";
  try {
    // Clip sets have their own entry point, so the depth limit is checked there as well.
    AnimationClipSet::Parse(R"({"name": "c", "clips": )" + deep + "}", "clips.json");
  } catch (const AnimationDataError& e) {
    clips = e.what();
  }
  EXPECT_NE(clips.find("clips.json: (file): expected JSON nested at most 64 levels"),
            std::string::npos)
      << clips.substr(0, 300);
}

// Loading must turn down paths that exist but aren't plain files. Opening a pipe for reading
// normally waits for a writer, and /dev/zero never reaches an end, so a loader that just opened
// and read them would hang.
TEST(AnimatorControllerLoad, OnlyRegularFilesAreRead) {
  test::TempDir dir;
  // An ASSERT, because the rest of the test means nothing if the pipe couldn't be made.
  ASSERT_EQ(mkfifo((dir.path() / "pipe.json").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.path() / "zero.json");
  // A regular file itself, but its base is the pipe, so the check has to cover the files a graph
  // pulls in and not just the one passed to Load.
  std::ofstream(dir.path() / "base.json") << R"({"name": "b", "base": "pipe.json"})";
  for (const char* name : {"pipe.json", "zero.json", "base.json"}) {
    std::string got = "(no error)";
    try {
      AnimatorController::Load(dir.path() / name);
    } catch (const AnimationDataError& e) {
      got = e.what();
    }
    EXPECT_NE(got.find(": (file): expected a readable file"), std::string::npos) << got;
    // What matters here is that the call comes back. AnimationDataError is accepted whatever its
    // text, while any other exception type fails the test.
    try {
      AnimationClipSet::Load(dir.path() / name);
    } catch (const AnimationDataError&) {
    }
  }
}

}  // namespace
