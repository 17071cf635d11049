/*
 * Runs a scenario script against the live game: text lines become commands at load time, then
 * BeforeFrame plays them ahead of each frame. LoadText splits each line, matches it to a built-in
 * shape or an added command set, and rejects bad arguments through Problem, so most mistakes show
 * before the run starts. BeforeFrame first settles what earlier lines left open (tapped keys, a
 * task, a wait, a frame rate measurement), then calls Execute line after line until one needs a
 * later frame. Added sets must be registered before loading, because the verbs are resolved there.
 * Failures are counted and logged, and they decide the exit status when the script ends the run.
 */
#include "engine/harness/ScriptRunner.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/harness/ScriptWords.h"
#include "engine/harness/TargetFinder.h"
#include "engine/input/Input.h"
#include "engine/platform/DeviceClock.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFocus.h"

namespace mc {

namespace {

// Drops outer whitespace first and then one pair of enclosing quotes, so spaces inside the quotes
// survive: `  " a "  ` gives ` a `. A lone quote mark is left as it is.
std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  s = s.substr(i);
  if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
  return s;
}

// Accepts the text only if strtod consumes all of it and the result is finite, so "1.5x", "nan"
// and "1e999" fail. `out` is written even on failure.
bool ToDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// The whole text must be a number that fits: a leading space or plus sign, trailing characters and
// overflow all fail.
bool ToInt(const std::string& s, long long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Digits with an optional minus sign, whatever their size.
bool LooksWhole(const std::string& s) {
  // After the optional sign at least one digit must remain, so "" and "-" are both refused.
  std::size_t i = !s.empty() && s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// "set run|pref FIELD VALUE": the field, the value and whether the value was quoted.
struct SetArgs {
  std::string field, value;
  bool quoted = false;
};
// Splits at the first space: `title "two words"` gives the field title, the value two words and
// quoted set. Trim removes the quotes, so the flag is what later keeps "1" a string rather than a
// number.
SetArgs SplitSet(const std::string& text) {
  SetArgs a;
  auto space = text.find(' ');
  a.field = text.substr(0, space);
  a.value = space == std::string::npos ? "" : Trim(text.substr(space + 1));
  a.quoted = space != std::string::npos && text.find('"', space) != std::string::npos;
  return a;
}

// "K/M", a count and what it counts to, both whole numbers from 0.
bool ToCount(const std::string& s, long long& count, long long& of) {
  // The count may exceed its total: "5/4" is valid.
  auto slash = s.find('/');
  return slash != std::string::npos && ToInt(s.substr(0, slash), count) &&
         ToInt(s.substr(slash + 1), of) && count >= 0 && of >= 0;
}

// A target whose label or operation is missing would match nothing, or anything.
bool EmptyTarget(const std::string& target) {
  return target == "label:" || target == "op:" || target.starts_with("op::");
}

// A float is printed with the stream's default six significant digits, so the text can differ
// slightly from the stored value; "expect pref" therefore also compares as numbers.
std::string PrefText(const std::string& key) {
  auto v = World::current().settings().Get(key);
  if (!v) return "(absent)";
  if (auto* i = std::get_if<int>(&*v)) return std::to_string(*i);
  if (auto* f = std::get_if<float>(&*v)) {
    std::ostringstream s;
    s << *f;
    return s.str();
  }
  return std::get<std::string>(*v);
}

// Strings come out without JSON quotes so that they compare directly with script text; other
// values keep their JSON form, such as true or 3.
std::string JsonText(const nlohmann::json& j) {
  return j.is_string() ? j.get<std::string>() : j.dump();
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // January and February count as the end of the previous year, which puts the leap day last and
  // keeps the month formula regular.
  y -= m <= 2;
  // Rounds down for negative years too, so the year within the 400-year era stays in 0 to 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era has 146097 days, and 719468 shifts day zero to 1970-01-01. That date gives year 1969,
  // era 4, year of era 369, day of year 306 and day of era 135080; 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// "YYYY-MM-DDTHH:MM:SS", read as UTC.
bool ParseUtc(const std::string& text, WallTime& out) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  // The extra %c catches trailing text: an exact match fills six fields, while anything after the
  // seconds fills a seventh and is refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
    return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 ||
      s < 0)
    return false;
  long long seconds =
      DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 + h * 3600 +
      mi * 60 + s;
  out = WallTime{} + std::chrono::seconds(seconds);
  return true;
}

// The device clock of a scripted run: it stands still, so that a scenario sits exactly where it
// means to (a 24-hour boundary is 24 hours, not 24 hours and the run's own seconds); only the
// stored "deviceClockOffset" moves it, as a player moves a phone's clock.
class StoppedClock : public Clock {
 public:
  explicit StoppedClock(WallTime at) : at_(at) {}
  WallTime Now() const override {
    // The offset is read on every call, so changing the setting in mid-script moves the clock at
    // once. Without a world it counts as 0.
    int offset = World::exists() ? World::current().settings().GetInt("deviceClockOffset", 0) : 0;
    return at_ + std::chrono::seconds(offset);
  }

 private:
  WallTime at_;
};

// Number of fixed words (after the verb) each command takes before its free text.
struct Shape {
  const char* verb;
  int words;      // fixed words after the verb
  bool freeText;  // the rest of the line is one text argument (required)
};
// For two-word verbs the count starts after the second word. In `set run coins 5`, "run" is the
// one fixed word and "coins 5" is the free text.
constexpr Shape kShapes[] = {
    {"wait", 1, false},         {"frames", 1, false},       {"quit", 0, false},
    {"tap", 0, true},           {"press", 0, true},         {"release", 0, true},
    {"slide", 2, false},        {"key", 2, false},          {"pad", 2, false},
    {"expect layer", 2, false}, {"axis", 2, false},         {"set", 1, true},
    {"expect scene", 0, true},  {"expect active", 0, true}, {"expect inactive", 0, true},
    {"expect text", 1, true},   {"expect pref", 1, true},   {"expect run", 1, true},
    {"expect log", 0, true},    {"expect quit", 0, false},  {"clock", 1, false},
    {"screenshot", 0, true},    {"expect focus", 0, true},  {"expect count", 1, true},
    {"fps", 1, false}};

}  // namespace

// The handler is kept in a member so that the destructor can unsubscribe the same one.
ScriptRunner::ScriptRunner(RunStateAccess runState)
    : runState_(std::move(runState)),
      quitting_(Application::QuitHandler::FromFunction([this] { OnGameQuitting(); }, this)) {
  Application::quitting += quitting_;
}

ScriptRunner::~ScriptRunner() {
  task_.reset();
  Application::quitting -= quitting_;
  // DeviceClock was given a raw pointer to the clock owned here, so it must let go before the
  // member is destroyed.
  if (clock_) DeviceClock::Use(nullptr);
}

// Tells a quit by the game from one by the script. The script's own exits set done_ before calling
// Application::Quit, so they return at the first test.
void ScriptRunner::OnGameQuitting() {
  if (done_) return;
  // Tested before next_, because an "fps" on the last line has already moved next_ past the end
  // while its result is still owed.
  if (measuring_) {
    Fail(*measuring_->command, "the run ended before the frame rate's time was up");
    measuring_.reset();
    done_ = true;
    return;
  }
  if (next_ >= commands_.size()) return;
  // The checks still to come would never run: that is a failure, not a pass.
  Fail(commands_[next_], "the run ended before this line (the game quit by itself)");
  done_ = true;
}

bool ScriptRunner::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read the script " + file.string();
    return false;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  return LoadText(buf.str(), file.string(), error);
}

// Replaces the loaded commands. On failure `error` names the line, and commands_ keeps only the
// lines before it. Added sets and the run state access must already be in place, since parsing
// consults both.
bool ScriptRunner::LoadText(const std::string& text, const std::string& name, std::string& error) {
  name_ = name;
  wantsFrames_ = false;
  commands_.clear();
  std::istringstream in(text);
  std::string line;
  WallTime clockAt{};
  for (int number = 1; std::getline(in, line); ++number) {
    // An even number of quotes before the '#' means it stands outside quotes: `wait 1 # pause` is
    // cut, while `expect text title "#1"` has one quote before it and stays whole.
    auto hash = line.find('#');
    // A '#' inside quotes is text, not a comment.
    if (hash != std::string::npos && std::count(line.begin(), line.begin() + hash, '"') % 2 == 0)
      line = line.substr(0, hash);
    std::vector<ScriptWord> words;
    std::string unsplit;
    if (!SplitScriptWords(line, words, unsplit)) {
      error = name + " line " + std::to_string(number) + ": " + unsplit;
      return false;
    }
    if (words.empty()) continue;

    if (ScriptCommandSet* set = AddedSetFor(words[0].text)) {
      Command c;
      c.line = number;
      // Only the verb is stored, as the set parses the line itself; later tests on words[0] then
      // work for added commands too.
      c.words = {words[0].text};
      std::string why;
      c.added = set->Parse(line, why);
      if (!c.added) {
        error = name + " line " + std::to_string(number) + ": " + why;
        return false;
      }
      if (!commands_.empty() && commands_.back().words[0] == "expect quit") {
        error = name + " line " + std::to_string(number) +
                ": nothing can follow 'expect quit' (the run has ended)";
        return false;
      }
      commands_.push_back(std::move(c));
      continue;
    }
    std::string verb = words[0].text;
    std::size_t verbWords = 1;
    // "expect" and its subject form one verb, which is how the shape table lists them.
    if (verb == "expect" && words.size() > 1) {
      verb += " " + words[1].text;
      verbWords = 2;
    }
    const Shape* shape = nullptr;
    for (auto& s : kShapes)
      if (verb == s.verb) shape = &s;
    if (!shape) {
      error = name + " line " + std::to_string(number) + ": unknown command '" + verb + "'";
      return false;
    }
    Command c;
    c.line = number;
    // For `expect text title Hello` this is 2 + 1 = 3, and the fourth word satisfies the free
    // text. Without free text the number of words must match exactly.
    std::size_t fixed = verbWords + static_cast<std::size_t>(shape->words);
    if (words.size() < fixed || (shape->freeText && words.size() <= fixed) ||
        (!shape->freeText && words.size() > fixed)) {
      error =
          name + " line " + std::to_string(number) + ": wrong number of words for '" + verb + "'";
      return false;
    }
    for (std::size_t i = 0; i < fixed; ++i) c.words.push_back(words[i].text);
    c.words[0] = verb;
    // After the merge the arguments start at words[1] for every built-in verb: {"expect text",
    // "text", "title"} becomes {"expect text", "title"}.
    if (verbWords == 2) c.words.erase(c.words.begin() + 1);
    // Taken from the raw line rather than from the split words, so the spacing inside the text is
    // kept.
    if (shape->freeText) c.text = Trim(line.substr(words[fixed - 1].end));
    if (std::string problem = Problem(c); !problem.empty()) {
      error = name + " line " + std::to_string(number) + ": " + problem;
      return false;
    }
    // Set when at least one line needs drawn frames, so it is known before the run begins.
    if (verb == "screenshot" || verb == "fps") wantsFrames_ = true;
    if (!commands_.empty() && commands_.back().words[0] == "expect quit") {
      error = name + " line " + std::to_string(number) +
              ": nothing can follow 'expect quit' (the run has ended)";
      return false;
    }
    // Parsed here only to validate it; Execute parses it again and relies on it succeeding.
    if (verb == "clock" && !ParseUtc(c.words[1], clockAt)) {
      error = name + " line " + std::to_string(number) +
              ": clock needs a UTC time YYYY-MM-DDTHH:MM:SS, got '" + c.words[1] + "'";
      return false;
    }
    commands_.push_back(std::move(c));
  }
  return true;
}

// Counts and logs but does not stop the script; the caller decides whether to go on.
void ScriptRunner::Fail(const Command& c, const std::string& what) {
  ++failed_;
  Log::Error(name_ + " line " + std::to_string(c.line) + ": " + what);
}

void ScriptRunner::Check(const Command& c, bool ok, const std::string& found) {
  if (ok)
    ++passed_;
  else
    Fail(c, c.words[0] + " failed: found " + found);
}

// Registration order matters: when two sets take the same verb, the earlier one gets it. Null is
// ignored.
void ScriptRunner::AddCommands(std::shared_ptr<ScriptCommandSet> commands) {
  if (commands) added_.push_back(std::move(commands));
}

// Built-in verbs win over added ones. "expect" needs its own test because the table holds only its
// two-word forms, so the loop would not find it.
ScriptCommandSet* ScriptRunner::AddedSetFor(const std::string& verb) const {
  if (verb == "expect") return nullptr;
  for (const Shape& s : kShapes)
    if (verb == s.verb) return nullptr;
  for (const auto& set : added_)
    if (set->Takes(verb)) return set.get();
  return nullptr;
}

// Each early return leaves the rest of the script for a later frame. The order matters: tapped
// keys and buttons are let go first, so a tap is held for one frame and is up before the next line
// runs.
void ScriptRunner::BeforeFrame() {
  if (done_) return;
  // The script starts once the first scene has had its first frame (its Start calls).
  if (Time::frameCount == 0) return;
  for (const auto& set : added_) set->BeforeFrame();
  for (int k : keysToRelease_) Input::SetKey(static_cast<Key>(k), false);
  keysToRelease_.clear();
  for (int b : padToRelease_) Input::SetPadButton(static_cast<PadButton>(b), false);
  padToRelease_.clear();
  // False means the task is still running or has failed and ended the run. A task that finishes
  // lets the following lines run in this same frame.
  if (task_ && !StepTask()) return;
  if (waitUntil_) {
    // The small tolerance keeps a sum of frame times that lands just short of the target from
    // costing another frame.
    if (Time::unscaledTime + 1e-6 < *waitUntil_) return;
    waitUntil_.reset();
  }
  if (waitFrame_) {
    if (Time::frameCount < *waitFrame_) return;
    waitFrame_.reset();
  }
  if (measuring_ && !FinishMeasure()) return;
  while (next_ < commands_.size()) {
    // next_ moves on before the command runs, so a waiting line is not run again and
    // OnGameQuitting finds the first line not yet started.
    const Command& c = commands_[next_++];
    if (!Execute(c)) return;
    if (done_) return;
  }
  // Set before quitting so that OnGameQuitting does not report the script's own exit as a failure.
  done_ = true;
  Application::Quit(failed_ > 0 ? 1 : 0);
}

// Returns true only when the task is done and the script may go on. taskCommand_ points into
// commands_, so the script must not be reloaded while a task runs.
bool ScriptRunner::StepTask() {
  const Command& c = *taskCommand_;
  ScriptTask::Status status = task_->Step();
  if (status == ScriptTask::Status::Running) return false;
  const std::string what = c.added->Describe();
  if (status == ScriptTask::Status::Done) {
    char took[48];
    std::snprintf(took, sizeof took, " after %.1f s", Time::unscaledTime - taskSince_);
    const std::string note = task_->note().empty() ? "" : " (" + task_->note() + ")";
    if (c.added->logsDone())
      Log::Info(name_ + " line " + std::to_string(c.line) + ": " + what + ": done" + took + note);
    task_.reset();
    return true;
  }
  // The rest of a play-through depends on this step: the run ends here.
  Fail(c, what + ": " + task_->failure());
  // The task is destroyed before the sets are told to let go, so it is no longer there when
  // Abandon runs.
  task_.reset();
  for (const auto& set : added_) set->Abandon();
  done_ = true;
  Application::Quit(1);
  return false;
}

// Returns true to run the next line in the same frame, false to give the frame up. An ordinary
// failed line returns true, so one run can collect several failures; a failed task ends the run
// through StepTask.
bool ScriptRunner::Execute(const Command& c) {
  if (c.added) {
    task_ = c.added->Start();
    taskCommand_ = &c;
    taskSince_ = Time::unscaledTime;
    // Stepped at once, so the task already decides the input of the frame in which its line is
    // reached.
    return StepTask();
  }
  const std::string& verb = c.words[0];
  // Gives the button only if it could be used now: found among active objects, enabled and
  // interactable. Otherwise it logs which of these failed and returns null, and the caller just
  // skips the action.
  auto needButton = [&](const std::string& target) -> Button* {
    GameObject* o = FindTarget(target, false);
    if (!o) {
      Fail(c, "no active object '" + target + "'");
      return nullptr;
    }
    auto* b = o->GetComponent<Button>();
    if (!b || !b->isActiveAndEnabled()) {
      Fail(c, "'" + o->path() + "' is not an active button");
      return nullptr;
    }
    if (!b->interactable) {
      Fail(c, "button '" + o->path() + "' is not interactable");
      return nullptr;
    }
    return b;
  };

  if (verb == "wait") {
    double s = 0;
    if (!ToDouble(c.words[1], s) || s < 0) {
      Fail(c, "wait needs a number of seconds, got '" + c.words[1] + "'");
      return true;
    }
    // Unscaled time, so a paused or slowed game does not stretch the wait. Even "wait 0" gives up
    // the current frame.
    waitUntil_ = Time::unscaledTime + s;
    return false;
  }
  if (verb == "fps") return StartMeasure(c);
  if (verb == "frames") {
    long long n = 0;
    if (!ToInt(c.words[1], n) || n < 0) {
      Fail(c, "frames needs a whole number, got '" + c.words[1] + "'");
      return true;
    }
    // At frame 10, "frames 3" resumes once the frame count reaches 13.
    waitFrame_ = Time::frameCount + static_cast<unsigned long long>(n);
    return false;
  }
  if (verb == "quit") {
    done_ = true;
    Application::Quit(failed_ > 0 ? 1 : 0);
    return false;
  }
  if (verb == "tap") {
    if (auto* b = needButton(c.text)) b->Click();
    return true;
  }
  if (verb == "press") {
    if (auto* b = needButton(c.text)) b->PointerDown();
    return true;
  }
  if (verb == "release") {
    // Inactive objects are searched too, unlike for "press", so a button hidden while held can
    // still be released.
    GameObject* o = FindTarget(c.text, true);
    auto* b = o ? o->GetComponent<Button>() : nullptr;
    if (!b)
      Fail(c, "no button '" + c.text + "'");
    else
      b->PointerUp(true);
    return true;
  }
  if (verb == "slide") {
    double v = 0;
    GameObject* o = FindTarget(c.words[1], false);
    auto* s = o ? o->GetComponent<Slider>() : nullptr;
    if (!s || !s->isActiveAndEnabled())
      Fail(c, "no active slider '" + c.words[1] + "'");
    else if (!ToDouble(c.words[2], v))
      Fail(c, "slide needs a number, got '" + c.words[2] + "'");
    else
      s->SetValue(static_cast<float>(v));
    return true;
  }
  if (verb == "key") {
    Key k = KeyFromName(c.words[1]);
    const std::string& how = c.words[2];
    if (k == Key::Unknown)
      Fail(c, "unknown key '" + c.words[1] + "'");
    else if (how == "down")
      Input::SetKey(k, true);
    else if (how == "up")
      Input::SetKey(k, false);
    else if (how == "tap") {
      // Goes down now and is queued for release; the script waits one frame, so the next line runs
      // after BeforeFrame has let the key go.
      Input::SetKey(k, true);
      keysToRelease_.push_back(static_cast<int>(k));
      waitFrame_ = Time::frameCount + 1;
      return false;
    } else
      Fail(c, "key needs down, up or tap, got '" + how + "'");
    return true;
  }
  if (verb == "pad") {
    auto b = PadButtonFromName(c.words[1]);
    const std::string& how = c.words[2];
    if (!b) {
      Fail(c, "unknown pad button '" + c.words[1] + "'");
      return true;
    }
    // Any valid pad command also marks the gamepad as connected, so scripts need no separate step
    // for it.
    Input::SetGamepadConnected(true);
    if (how == "down") {
      Input::SetPadButton(*b, true);
    } else if (how == "up") {
      Input::SetPadButton(*b, false);
    } else if (how == "tap") {
      Input::SetPadButton(*b, true);
      padToRelease_.push_back(static_cast<int>(*b));
      waitFrame_ = Time::frameCount + 1;
      return false;
    } else {
      Fail(c, "pad needs down, up or tap, got '" + how + "'");
    }
    return true;
  }
  if (verb == "axis") {
    double v = 0;
    if (!ToDouble(c.words[2], v))
      Fail(c, "axis needs a number, got '" + c.words[2] + "'");
    else
      Input::SetAxis(c.words[1], static_cast<float>(v));
    return true;
  }
  if (verb == "set") {
    const std::string& what = c.words[1];
    auto [field, value, quoted] = SplitSet(c.text);
    if (what == "run") {
      // A missing writer and a refused value are reported the same way.
      if (!runState_.write || !runState_.write(field, value))
        Fail(c, "cannot set run field '" + field + "' to '" + value + "'");
    } else if (what == "pref") {
      auto& store = World::current().settings();
      long long i = 0;
      double d = 0;
      // The form of the text picks the stored type: 1 is an int, 0.5 a float, and "1" in quotes or
      // any other text a string. Problem has already refused numbers beyond the range of these
      // casts.
      if (!quoted && ToInt(value, i))
        store.SetInt(field, static_cast<int>(i));
      else if (!quoted && ToDouble(value, d))
        store.SetFloat(field, static_cast<float>(d));
      else
        store.SetString(field, value);
    } else {
      Fail(c, "set needs run or pref, got '" + what + "'");
    }
    return true;
  }
  if (verb == "expect scene") {
    const std::string& now = SceneManager::GetActiveScene().name();
    Check(c, now == c.text, "scene '" + now + "'");
    return true;
  }
  if (verb == "expect active" || verb == "expect inactive") {
    bool wantActive = verb == "expect active";
    // A target that is not found passes "expect inactive" only if it contains a ':', as label: and
    // op: targets do. A plain name must exist, so a misspelt one cannot pass as inactive.
    GameObject* o = FindTarget(c.text, true);
    if (!o)
      Check(c, !wantActive && c.text.find(':') != std::string::npos, "no object '" + c.text + "'");
    else
      Check(c, o->activeInHierarchy() == wantActive,
            "'" + o->path() + "' " + (o->activeInHierarchy() ? "active" : "inactive"));
    return true;
  }
  if (verb == "expect text") {
    GameObject* o = FindTarget(c.words[1], true);
    // The text may sit on a child, so the target can be the control around it.
    auto* t = o ? o->GetComponentInChildren<Text>(true) : nullptr;
    if (!t)
      Check(c, false, "no text at '" + c.words[1] + "'");
    else
      Check(c, t->text == c.text, "\"" + t->text + "\"");
    return true;
  }
  if (verb == "expect count") {
    // A count reads at least N of M: a target reached, and perhaps passed (5/4 after a kill
    // in the slow motion that follows the fourth).
    GameObject* o = FindTarget(c.words[1], true);
    auto* t = o ? o->GetComponentInChildren<Text>(true) : nullptr;
    // With "3/4" wanted, "3/4" and "5/4" pass, while "2/4" and "3/5" fail. The wanted text was
    // validated at load, so its result is not tested again.
    long long want = 0, of = 0, count = 0, shownOf = 0;
    ToCount(c.text, want, of);
    if (!t)
      Check(c, false, "no text at '" + c.words[1] + "'");
    else
      Check(c, ToCount(t->text, count, shownOf) && shownOf == of && count >= want,
            "\"" + t->text + "\"");
    return true;
  }
  if (verb == "expect layer") {
    GameObject* o = FindTarget(c.words[1], true);
    long long want = 0;
    if (!ToInt(c.words[2], want))
      Fail(c, "expect layer needs a whole number, got '" + c.words[2] + "'");
    else if (!o)
      Check(c, false, "no object '" + c.words[1] + "'");
    else
      Check(c, o->layer == want, "layer " + std::to_string(o->layer));
    return true;
  }
  if (verb == "expect pref") {
    std::string found = PrefText(c.words[1]);
    double a = 0, b = 0;
    // Equal text passes first; otherwise both must be numbers less than 0.0001 apart. A stored
    // third prints as 0.333333 and so matches 0.33333.
    bool same =
        found == c.text || (ToDouble(found, a) && ToDouble(c.text, b) && std::fabs(a - b) < 1e-4);
    Check(c, same, found);
    return true;
  }
  if (verb == "expect run") {
    // Without a reader the object is empty, so any field is reported as missing. The comparison
    // below is by exact text, with no tolerance for numbers.
    auto all = runState_.read ? runState_.read() : nlohmann::json::object();
    if (!all.contains(c.words[1])) {
      Check(c, false, "no run field '" + c.words[1] + "'");
      return true;
    }
    std::string found = JsonText(all[c.words[1]]);
    Check(c, found == c.text, found);
    return true;
  }
  if (verb == "screenshot") {
    auto* render = World::current().FindSystem<RenderSystem>();
    if (!render || !render->hasGpu()) {
      Fail(c, "no renderer in this run for the screenshot " + c.text);
      return true;
    }
    render->ScheduleScreenshot(c.text, Time::unscaledTime);
    waitFrame_ = Time::frameCount + 1;  // written when the next frame is drawn
    return false;
  }
  if (verb == "expect quit") {
    // The game ends the run at the end of this frame; the script ends with it.
    bool quitting = Application::isQuitting();
    int code = Application::exitCode();
    Check(c, quitting && code == 0,
          quitting ? "the run ending with exit status " + std::to_string(code)
                   : "the game still running");
    // Setting done_ here keeps OnGameQuitting from reporting the expected quit. If the game is not
    // quitting, the check has failed and the script ends by itself.
    if (quitting) {
      done_ = true;
      return false;
    }
    return true;
  }
  if (verb == "clock") {
    WallTime at{};
    ParseUtc(c.words[1], at);  // checked when the script was loaded
    // The runner keeps ownership, and the clock stays in use until another "clock" line or the
    // destructor replaces it.
    clock_ = std::make_unique<StoppedClock>(at);
    DeviceClock::Use(clock_.get());
    return true;
  }
  if (verb == "expect focus") {
    GameObject* o = FindTarget(c.text, true);
    Component* f = UiFocus::current();
    // The focused component must be on the target object itself; focus on a child does not pass.
    Check(c, o && f && f->gameObject() == o,
          f ? "the focus on '" + f->gameObject()->path() + "'" : "nothing focused");
    return true;
  }
  if (verb == "expect log") {
    Check(c, Log::Contains(c.text), "no log line containing \"" + c.text + "\"");
    return true;
  }
  // Reached only if a verb is in the shape table but has no branch above.
  Fail(c, "unknown command");
  return true;
}

// Checks a built-in command's arguments while loading and returns an empty string when it finds
// nothing wrong. Execute relies on it for the ranges of its number casts.
std::string ScriptRunner::Problem(const Command& c) const {
  const std::string& verb = c.words[0];
  double d = 0;
  long long n = 0;
  const bool targetFirst = verb == "slide" || verb == "expect text" || verb == "expect count";
  const bool targetText = verb == "tap" || verb == "press" || verb == "release" ||
                          verb == "expect active" || verb == "expect inactive";
  if (targetFirst && EmptyTarget(c.words[1])) return "an empty target '" + c.words[1] + "'";
  if (targetText && EmptyTarget(c.text)) return "an empty target '" + c.text + "'";
  if (verb == "wait" && (!ToDouble(c.words[1], d) || d < 0))
    return "wait needs a number of seconds (0 or more), got '" + c.words[1] + "'";
  if (verb == "fps" && (!ToDouble(c.words[1], d) || !(d > 0) || d > 3600))
    return "fps needs a number of seconds above 0 (at most 3600), got '" + c.words[1] + "'";
  if (verb == "frames" && (!ToInt(c.words[1], n) || n < 0))
    return "frames needs a whole number (0 or more), got '" + c.words[1] + "'";
  if (verb == "key") {
    if (KeyFromName(c.words[1]) == Key::Unknown) return "unknown key '" + c.words[1] + "'";
    const std::string& how = c.words[2];
    if (how != "down" && how != "up" && how != "tap")
      return "key needs down, up or tap, got '" + how + "'";
  }
  long long count = 0, of = 0;
  if (verb == "expect count" && !ToCount(c.text, count, of))
    return "expect count needs a count N/M (whole numbers), got '" + c.text + "'";
  // These values are cast to float when they run, so a double beyond the range of a float is
  // refused here.
  if ((verb == "axis" || verb == "slide") && (!ToDouble(c.words[2], d) || std::fabs(d) > FLT_MAX))
    return verb + " needs a number, got '" + c.words[2] + "'";
  if (verb == "set") {
    const std::string& what = c.words[1];
    SetArgs a = SplitSet(c.text);
    if (what == "pref") {
      // LooksWhole also catches digits too long for ToInt. Without it 99999999999999999999 would
      // pass as a decimal and be stored as a rounded float.
      if (!a.quoted && LooksWhole(a.value) &&
          (!ToInt(a.value, n) || n < INT32_MIN || n > INT32_MAX))
        return "set pref " + a.field + ": " + a.value +
               " is beyond the range of a stored whole number (-2147483648 to 2147483647)";
      if (!a.quoted && !LooksWhole(a.value) && ToDouble(a.value, d) && std::fabs(d) > FLT_MAX)
        return "set pref " + a.field + ": " + a.value +
               " is beyond the range of a stored number (about 3.4e38)";
    } else if (what == "run") {
      // The field's value at load time gives its type: a boolean takes true, false, 1 or 0, and an
      // integer needs a whole number. Without a reader nothing is checked until the line runs.
      if (runState_.read) {
        nlohmann::json all = runState_.read();
        if (!all.contains(a.field)) return "set run: no run field '" + a.field + "'";
        const nlohmann::json& now = all[a.field];
        if (now.is_boolean() && a.value != "true" && a.value != "false" && a.value != "1" &&
            a.value != "0")
          return "set run " + a.field + " needs true or false, got '" + a.value + "'";
        if (now.is_number_integer() && !ToInt(a.value, n))
          return "set run " + a.field + " needs a whole number, got '" + a.value + "'";
      }
    } else {
      return "set needs run or pref, got '" + what + "'";
    }
  }
  return "";
}

// Finds the first command that does more than wait, check, capture, measure, quit or feed keys,
// pad and axes. Added commands count as beyond. Lines are numbered from 1, so 0 means there is
// none.
int ScriptRunner::FirstLineBeyondDevices() const {
  for (const Command& c : commands_) {
    const std::string& verb = c.words[0];
    bool kept = verb == "wait" || verb == "frames" || verb == "quit" || verb == "key" ||
                verb == "pad" || verb == "axis" || verb == "screenshot" || verb == "fps" ||
                verb.rfind("expect ", 0) == 0;
    if (!kept) return c.line;
  }
  return 0;
}

// Returns as Execute does: true after a failure, so the script goes on, and false once measuring
// has begun.
bool ScriptRunner::StartMeasure(const Command& c) {
  auto* render = World::current().FindSystem<RenderSystem>();
  if (!render || !render->hasGpu()) {
    Fail(c, "no renderer in this run to count frames");
    return true;
  }
  // Headless runs draw only the frames asked for: while measuring, every frame is drawn.
  Measure m;
  m.command = &c;
  m.render = render;
  // The earlier setting is saved so that FinishMeasure can put it back.
  m.drewEveryFrame = render->drawEveryFrame;
  render->drawEveryFrame = true;
  // Cannot throw here, as Problem accepted the same text as a number above 0 and at most 3600.
  m.seconds = std::stod(c.words[1]);
  m.frames = render->framesPresented();
  // Real time from a steady clock, since game time may advance by fixed steps that say nothing
  // about drawing speed.
  m.since = std::chrono::steady_clock::now();
  measuring_ = m;
  return false;
}

bool ScriptRunner::FinishMeasure() {
  const Measure& m = *measuring_;
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - m.since).count();
  // Tested once per frame, so the time runs slightly over; the rate divides by the time really
  // elapsed. 600 frames in 10.02 s give 59.9 fps.
  if (elapsed < m.seconds) return false;
  const auto frames = m.render->framesPresented() - m.frames;
  m.render->drawEveryFrame = m.drewEveryFrame;
  char line[160];
  std::snprintf(line, sizeof line, "%s line %d: %.1f fps (%llu frames drawn in %.1f s at %dx%d)",
                name_.c_str(), m.command->line, static_cast<double>(frames) / elapsed,
                static_cast<unsigned long long>(frames), elapsed, Screen::width, Screen::height);
  // Also printed and flushed to standard output, so the result is visible there without the log.
  std::printf("%s\n", line);
  std::fflush(stdout);
  Log::Info(line);
  // Comes last because `m` refers to the value it destroys.
  measuring_.reset();
  return true;
}

// Only checks count as passed, while failed also includes actions that could not be carried out.
std::string ScriptRunner::Summary() const {
  return std::to_string(passed_) + " passed, " + std::to_string(failed_) + " failed";
}

}  // namespace mc
