// Recording a run and playing it back: the recording's file (every event kind both ways, and the
// files it refuses), what a recording keeps of a frame (the devices' input, not what the game's
// own widgets set), and a replay that sees the same input on the same frames, with the devices
// shut out, and ends where the recording did.
#include "engine/app/RunRecording.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/app/FrameLoop.h"
#include "engine/app/Platform.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputTape.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

using Kind = InputEvent::Kind;

// Fields a kind has no use for stay at fixed defaults, so a table row names only what matters to
// it.
InputEvent Ev(Kind kind, int code = 0, bool down = false, Vector2 value = Vector2{0.f},
              std::string axis = {}) {
  InputEvent e;
  e.kind = kind;
  e.code = code;
  e.down = down;
  e.value = value;
  e.axis = std::move(axis);
  return e;
}

// Gives the whole text of a file, for the failure message of a test; a file that cannot be opened
// gives an empty string.
std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(InputTape, EveryEventKindComesBackAsWritten) {
  TempDir dir;
  const auto file = dir.path() / "run.jsonl";
  // One event or more of each kind, with values that fill the fields the kind uses. 0.1f / 3.f has
  // no short decimal form, so it comes back equal only if enough digits are written.
  const std::vector<InputEvent> events = {
      Ev(Kind::Key, static_cast<int>(Key::Escape), true),
      Ev(Kind::Key, static_cast<int>(Key::LeftShift), false),
      Ev(Kind::Axis, 0, false, {-0.375f, 0.f}, "Horizontal_Touch"),
      Ev(Kind::PointerDown, 3, false, {10.5f, 700.25f}),
      Ev(Kind::PointerMove, 3, false, {11.f, 699.f}),
      Ev(Kind::PointerUp, 3, false, {12.f, 698.f}),
      Ev(Kind::MouseMove, 0, false, {640.f, 360.f}),
      Ev(Kind::MouseButton, 2, true),
      Ev(Kind::PadConnected, 0, true),
      Ev(Kind::PadButton, static_cast<int>(PadButton::DpadLeft), true),
      Ev(Kind::PadAxis, static_cast<int>(PadAxis::RightTrigger), false, {0.1f / 3.f, 0.f}),
      Ev(Kind::FocusLost),
  };
  {
    // The writer lives in its own scope, so it is finished and destroyed before the file is read
    // back.
    InputTapeWriter w;
    std::string error;
    ASSERT_TRUE(w.Open(file, {{"seed", 7}}, 1.f / 60.f, error)) << error;
    w.Write(
        {.index = 2, .dt = 1.f / 60.f, .events = {}, .screen = std::nullopt});  // nothing: left out
    // No events here, but the length differs from the 1/60 given to Open, and that alone is enough
    // to keep the frame.
    w.Write({.index = 3, .dt = 0.0213f, .events = {}, .screen = std::nullopt});  // its own length
    w.Write({.index = 5, .dt = 1.f / 60.f, .events = events, .screen = std::nullopt});
    // A new screen size is also enough to keep a frame without events.
    w.Write({.index = 9, .dt = 1.f / 60.f, .events = {}, .screen = std::array<int, 2>{800, 600}});
    // The run ends at frame 12, after the last frame written, so the end must be stored by itself
    // and not taken from the last entry.
    w.Finish(12);
  }
  InputTape tape;
  std::string error;
  ASSERT_TRUE(InputTape::Read(file, tape, error)) << error;
  EXPECT_EQ(tape.start["seed"], 7);
  EXPECT_EQ(tape.dt, 1.f / 60.f);
  EXPECT_EQ(tape.lastFrame, 12u);
  // Four frames were written and three come back, since frame 2 held nothing. The list is sparse:
  // a position in it is not a frame number, and frames[1] is frame 5.
  ASSERT_EQ(tape.frames.size(), 3u);
  EXPECT_EQ(tape.frames[0].index, 3u);
  EXPECT_EQ(tape.frames[0].dt, 0.0213f) << "exactly, for the same steps";
  EXPECT_EQ(tape.frames[1].events, events);
  EXPECT_EQ(tape.frames[2].screen, (std::array<int, 2>{800, 600}));
}

TEST(InputTape, RefusesWhatIsNotAWholeRecording) {
  // A valid first line without its line break; the cases add the break themselves and so control
  // exactly where the text stops.
  const std::string head = R"({"mechcityRecording":1,"dt":0.0166,"start":{}})";
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  } cases[] = {
      {"an empty file", "", "an empty file"},
      {"another file", "{\"hello\":1}\n", "line 1: not a recording"},
      {"a newer version",
       R"({"mechcityRecording":2,"dt":0.0166,"start":{}})"
       "\n",
       "version 1, not 2"},
      {"no frame length",
       R"({"mechcityRecording":1,"start":{}})"
       "\n",
       "\"dt\""},
      {"cut short between lines", head + "\n{\"f\":1,\"e\":[[\"key\",\"W\",1]]}\n",
       "ends at line 2 without the end of the run"},
      {"cut short inside a line", head + "\n{\"f\":1,\"e\":[[\"key\",\"W\"",
       "line 2: a line cut short"},
      {"an unknown key", head + "\n{\"f\":1,\"e\":[[\"key\",\"Meta\",1]]}\n{\"end\":1}\n",
       "line 2: [\"key\", a key name, 1 or 0]"},
      {"an unknown event", head + "\n{\"f\":1,\"e\":[[\"wheel\",3]]}\n{\"end\":1}\n",
       "a known event, not \"wheel\""},
      {"frames out of order", head + "\n{\"f\":4}\n{\"f\":4}\n{\"end\":5}\n",
       "line 3: \"f\", a frame number after the one before"},
      {"an end before its frames", head + "\n{\"f\":4}\n{\"end\":3}\n", "line 3: \"end\""},
      {"a line after the end", head + "\n{\"end\":3}\n{\"f\":4}\n",
       "line 3: nothing after the end"},
      {"a negative length", head + "\n{\"f\":1,\"dt\":-1}\n{\"end\":1}\n", "line 2: \"dt\""},
  };
  // Each text must be refused with a message that contains the expected words and stays on one
  // line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputTape tape;
    std::string error;
    EXPECT_FALSE(InputTape::Parse(c.text, "run.jsonl", tape, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  }
  // The shortest recording that is accepted: the head and an end at frame 0, with no frames
  // between. It shows that the cases above fail for their own fault and not because of the shared
  // head.
  InputTape tape;
  std::string error;
  EXPECT_TRUE(InputTape::Parse(head + "\n{\"end\":0}\n", "run.jsonl", tape, error)) << error;
}

// A recording comes with a bug report: whatever it holds, the reader refuses it with one line
// before anything of it is played, and takes every value a real run can hold.
TEST(InputTape, BoundsEveryNumberAndRefusesHugeOrDeepLines) {
  // Frames half a second long: a day of play is frame 172800.
  const std::string head = R"({"mechcityRecording":1,"dt":0.5,"start":{}})"
                           "\n";
  auto frame = [&](const std::string& f) { return head + f + "\n{\"end\":172800}\n"; };
  const std::string deep = std::string(200000, '[') + std::string(200000, ']');
  struct Case {
    const char* what;
    std::string text;
    const char* says;  // nullptr: read
  } cases[] = {
      {"a day of play", head + "{\"f\":172800}\n{\"end\":172800}\n", nullptr},
      {"an end past a day", head + "{\"end\":172801}\n", "line 2: \"end\""},
      {"an end of 1e15 frames", head + "{\"end\":1000000000000000}\n", "line 2: \"end\""},
      {"a frame past a day", head + "{\"f\":172801}\n{\"end\":172801}\n", "line 2: \"f\""},
      {"a frame of a minute", frame(R"({"f":1,"dt":60})"), nullptr},
      {"a frame longer than a minute", frame(R"({"f":1,"dt":60.5})"), "line 2: \"dt\""},
      {"a frame of 1e30 seconds", frame(R"({"f":1,"dt":1e30})"), "line 2: \"dt\""},
      {"a nominal frame of a millisecond",
       R"({"mechcityRecording":1,"dt":0.001,"start":{}})"
       "\n{\"end\":0}\n",
       nullptr},
      {"a nominal frame of 1e-30 s",
       R"({"mechcityRecording":1,"dt":1e-30,"start":{}})"
       "\n{\"end\":0}\n",
       "line 1: \"dt\""},
      {"a nominal frame of two seconds",
       R"({"mechcityRecording":1,"dt":2,"start":{}})"
       "\n{\"end\":0}\n",
       "line 1: \"dt\""},
      {"the largest screen", frame(R"({"f":1,"screen":[16384,16384]})"), nullptr},
      {"a screen too wide", frame(R"({"f":1,"screen":[16385,720]})"), "line 2: \"screen\""},
      {"a screen that wraps to 1", frame(R"({"f":1,"screen":[4294967297,720]})"),
       "line 2: \"screen\""},
      {"a flag that wraps to 1", frame(R"({"f":1,"e":[["key","W",4294967297]]})"),
       "line 2: [\"key\""},
      {"a finger below 0", frame(R"({"f":1,"e":[["down",-1,1,1]]})"), "line 2: [\"down\""},
      {"a position far off screen", frame(R"({"f":1,"e":[["mouse",1e7,0]]})"),
       "line 2: [\"mouse\""},
      {"a position within a million pixels", frame(R"({"f":1,"e":[["mouse",-1e6,1e6]]})"), nullptr},
      {"nesting 200000 deep in the events", frame("{\"f\":1,\"e\":" + deep + "}"),
       "line 2: nested deeper than 64"},
      {"nesting 200000 deep in the start",
       "{\"mechcityRecording\":1,\"dt\":0.5,\"start\":{\"x\":" + deep + "}}\n{\"end\":0}\n",
       "line 1: nested deeper than 64"},
      {"a line of 5 MB",
       frame("{\"f\":1,\"e\":[[\"axis\",\"" + std::string(5u << 20, 'x') + "\",0]]}"),
       "line 2: a line longer than"},
      {"an axis name too long to be one",
       frame("{\"f\":1,\"e\":[[\"axis\",\"" + std::string(65, 'x') + "\",0]]}"),
       "line 2: [\"axis\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputTape tape;
    std::string error;
    const bool read = InputTape::Parse(c.text, "run.jsonl", tape, error);
    if (!c.says) {
      EXPECT_TRUE(read) << error;
      continue;
    }
    EXPECT_FALSE(read);
    EXPECT_NE(error.find(c.says), std::string::npos) << error.substr(0, 300);
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    EXPECT_LT(error.size(), 400u) << "a short line, whatever the input";
  }
}

// The start a replay takes its seed, frame rate, screen and clock from: a number that would
// wrap round, or overflow the clock, is refused.
TEST(RunRecording, TheRecordedStartIsBounded) {
  const nlohmann::json good = {{"seed", 1u},
                               {"fps", 1000},
                               {"screen", {16384, 1}},
                               {"clock", 32503680000000000LL},
                               {"settings", {{"coins", {{"int", 2147483647}}}}}};
  struct Case {
    const char* what;
    const char* field;
    nlohmann::json value;
    const char* says;  // nullptr: read
  } cases[] = {
      {"the highest values", "fps", 1000, nullptr},
      {"a frame rate that wraps to 1", "fps", 4294967297ull, "\"fps\""},
      {"one frame a second too many", "fps", 1001, "\"fps\""},
      {"a clock at the end of time", "clock", INT64_MAX, "\"clock\""},
      {"a clock before 1970", "clock", -1, "\"clock\""},
      {"a clock in 1970", "clock", 0, nullptr},
      {"a screen too wide", "screen", {16385, 1}, "\"screen\""},
      {"a stored number that wraps", "settings", {{"coins", {{"int", 4294967346ll}}}}, "\"coins\""},
      {"a stored float that overflows", "settings", {{"m", {{"float", 1e300}}}}, "\"m\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    InputTape tape;
    tape.start = good;
    tape.start[c.field] = c.value;
    RunStart start;
    std::string error;
    const bool read = ReadRunStart(tape, start, error);
    if (!c.says) {
      EXPECT_TRUE(read) << error;
      continue;
    }
    EXPECT_FALSE(read);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

// Notes, each frame, what the game's input looked like; a stand-in for a joystick, it also sets
// an axis itself from the keys while the frame runs.
class InputProbe : public Behaviour {
 public:
  // What one frame saw. The defaulted comparison is exact, floats included, so a replay has to
  // reproduce the values and not just come close.
  struct Seen {
    std::uint64_t frame;
    bool w, wDown;
    float look, stick;
    friend bool operator==(const Seen&, const Seen&) = default;
  };
  std::vector<Seen> seen;
  void Update() override {
    // Stick follows from W, so a replay that feeds W alone gets the same Stick again. It is set
    // before the row is noted, so each row holds the value of its own frame.
    Input::SetAxis("Stick", Input::GetKey(Key::W) ? 1.f : 0.f);
    seen.push_back({Time::frameCount, Input::GetKey(Key::W), Input::GetKeyDown(Key::W),
                    Input::GetAxis("Look"), Input::GetAxis("Stick")});
  }
};

// Members are built in the order they are declared: the world has to exist before the probe's
// object is created in it.
struct ProbedRun {
  TestWorld tw;
  std::unique_ptr<Platform> platform = Platform::Create({.headless = true});
  InputProbe* probe = GameObject::Create("probe")->AddComponent<InputProbe>();
};

// What a script does between frames: W down on frame 3, up on 6, the look axis on 4.
void ScriptTurn() {
  // This runs before the frame is stepped, while frameCount still holds the number of the one
  // before, so the frame about to run is one higher.
  const auto next = Time::frameCount + 1;
  if (next == 3) Input::SetKey(Key::W, true);
  if (next == 4) Input::SetAxis("Look", 0.5f);
  if (next == 6) Input::SetKey(Key::W, false);
  // Frame 8 still runs after this call and delivers the quit, which is why the tape ends at 8.
  if (next == 8) Application::Quit(0);
}

TEST(RunRecording, AReplaySeesTheRecordedInputOnTheSameFrames) {
  TempDir dir;
  const auto file = dir.path() / "run.jsonl";
  std::vector<InputProbe::Seen> recorded;
  {
    ProbedRun run;
    RunRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(file, {{"seed", 1}}, 1.f / 60.f, error)) << error;
    FrameLoop loop(run.tw.world, *run.platform, {.fps = 60, .realTime = false, .quitAfter = {}});
    loop.SetStepThrough(
        [&](float dt, const std::function<void(float)>& step) { recorder.Step(dt, step); });
    loop.Run(ScriptTurn);
    ASSERT_TRUE(recorder.Finish(error)) << error;
    recorded = run.probe->seen;
  }
  InputTape tape;
  std::string error;
  ASSERT_TRUE(InputTape::Read(file, tape, error)) << error;
  EXPECT_EQ(tape.lastFrame, 8u);
  // The keys and the script's axis, each on the frame that first saw it; not the axis the game's
  // own widget set while the frames ran.
  std::vector<std::pair<std::uint64_t, InputEvent>> kept;
  for (const auto& f : tape.frames)
    for (const auto& e : f.events) kept.emplace_back(f.index, e);
  ASSERT_EQ(kept.size(), 3u) << Slurp(file);
  EXPECT_EQ(kept[0], (std::pair<std::uint64_t, InputEvent>{
                         3, Ev(Kind::Key, static_cast<int>(Key::W), true)}));
  EXPECT_EQ(kept[1].first, 4u);
  EXPECT_EQ(kept[1].second.axis, "Look");
  EXPECT_EQ(kept[2].first, 6u);

  ProbedRun replay;
  Input::Reset();
  {
    RunReplayer replayer(tape);
    Input::SetKey(Key::W, true);  // a device while the replay runs: shut out
    EXPECT_FALSE(Input::GetKey(Key::W));
    FrameLoop loop(replay.tw.world, *replay.platform,
                   {.fps = 60, .realTime = false, .quitAfter = {}});
    loop.SetStepThrough(
        [&](float dt, const std::function<void(float)>& step) { replayer.Step(dt, step); });
    loop.Run();
    EXPECT_TRUE(replayer.complete());
    EXPECT_EQ(replayer.framesPlayed(), 8u);
  }
  EXPECT_EQ(replay.probe->seen, recorded);
  EXPECT_EQ(replay.tw.world.exitCode(), 0);
  Input::SetKey(Key::Q, true);  // the devices are back once the replay is done
  EXPECT_TRUE(Input::GetKey(Key::Q));
}

TEST(RunRecording, SettingsComeBackWithTheirTypes) {
  SettingsStore stored;
  stored.SetInt("coins", 150);
  stored.SetFloat("fxValue", 0.35f);
  // A string that looks like a number. It has to come back as a string, and its digits are more
  // than a double holds exactly.
  stored.SetString("sysString", "-8584035288046635708");
  SettingsStore back;
  std::string error;
  ASSERT_TRUE(RestoreSettings(SettingsSnapshot(stored), back, error)) << error;
  EXPECT_EQ(back.values(), stored.values());
  // A snapshot is an object of settings, each holding one value under the name of its type. The
  // four refused shapes are a list, a value without a type, a value that does not fit its type,
  // and a setting with two types.
  for (const char* bad : {R"([1, 2])", R"({"coins": 3})", R"({"coins": {"int": "3"}})",
                          R"({"coins": {"int": 3, "float": 1}})"}) {
    SCOPED_TRACE(bad);
    // A fresh store for each shape, so nothing from an earlier one can affect the result.
    SettingsStore s;
    EXPECT_FALSE(RestoreSettings(nlohmann::json::parse(bad), s, error));
  }
}

// A disk that fills while a run is recorded: the recorder says so at the end (the run's exit
// code follows it), and the file keeps whole lines only, which a replay then refuses as a run
// that did not finish.
TEST(RunRecording, AFullDiskIsReportedAndLeavesOnlyWholeLines) {
  TempDir dir;
  const auto file = dir.path() / "run.jsonl";
  auto record = [&](rlim_t maxFileBytes) {
    pid_t child = fork();
    if (child == 0) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{maxFileBytes, maxFileBytes};
      setrlimit(RLIMIT_FSIZE, &limit);
      ProbedRun run;
      RunRecorder recorder;
      std::string error;
      if (!recorder.Open(file, {{"seed", 1}}, 1.f / 60.f, error)) _exit(3);
      FrameLoop loop(run.tw.world, *run.platform, {.fps = 60, .realTime = false, .quitAfter = {}});
      loop.SetStepThrough(
          [&](float dt, const std::function<void(float)>& step) { recorder.Step(dt, step); });
      loop.Run(ScriptTurn);
      const bool whole = recorder.Finish(error);
      const bool named = error.find(file.string()) != std::string::npos;
      _exit(whole ? 0 : named ? 1 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // Room for the start and the first frame's input, not for the rest.
  ASSERT_EQ(record(RLIM_INFINITY), 0);
  const std::string whole = Slurp(file);
  ASSERT_EQ(record(whole.find('\n', whole.find('\n') + 1) + 1), 1);
  const std::string cut = Slurp(file);
  EXPECT_EQ(cut, whole.substr(0, cut.size()));
  ASSERT_FALSE(cut.empty());
  EXPECT_EQ(cut.back(), '\n');
  InputTape tape;
  std::string error;
  EXPECT_FALSE(InputTape::Parse(cut, "run.jsonl", tape, error));
  EXPECT_NE(error.find("without the end of the run"), std::string::npos) << error;

  // A file that cannot take even the start is refused before the run begins.
  InputTapeWriter w;
  EXPECT_FALSE(w.Open("/dev/full", nlohmann::json::object(), 1.f / 60.f, error));
  EXPECT_NE(error.find("cannot write the recording /dev/full"), std::string::npos) << error;
}

}  // namespace
}  // namespace mc::test
