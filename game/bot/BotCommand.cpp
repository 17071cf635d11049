/*
 * Turns one script line into a BotCommand, and a command back into text for the log.
 * ParseBotCommand splits the line into words and walks them with an index that the target parser
 * moves past the words it takes, so each form can check what follows. Once the verb is known,
 * errors come from one helper that puts the verb in front. Fields are filled during parsing, so
 * the command is complete only when the result is true.
 */
#include "game/bot/BotCommand.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "engine/harness/ScriptWords.h"

namespace mc {

namespace {

// Accepts a word only if strtod reads it to its very end, so "5s" is refused, as are zero,
// negatives, infinity and NaN. It also reads metres and the health fraction. The output is
// overwritten even on failure, so callers must go by the result.
bool Seconds(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out) && out > 0.0;
}

// Stream formatting drops needless zeros: 10.0 becomes "10" and 2.5 stays "2.5".
std::string Shown(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

constexpr double kMoveSeconds = 60.0;
constexpr double kFaceSeconds = 10.0;

}  // namespace

// Keep this list in step with ParseBotCommand: a verb added here without a branch there would be
// read as "until".
bool IsBotVerb(const std::string& verb) {
  for (const char* v : {"walkto", "flyto", "face", "holdfire", "until", "report"})
    if (verb == v) return true;
  return false;
}

// Only holdfire shows its seconds; the time limits of moves, turns and waits are left out.
std::string BotCommand::Describe() const {
  switch (verb) {
    case Verb::WalkTo:
      return "walkto " + target.text();
    case Verb::FlyTo:
      return "flyto " + target.text();
    case Verb::Face:
      return "face " + target.text();
    case Verb::HoldFire:
      return "holdfire " + Shown(seconds) + (aimed ? " at " + target.text() : "");
    case Verb::UntilActive:
      return "until active " + target.text();
    case Verb::UntilInactive:
      return "until inactive " + target.text();
    case Verb::UntilText:
      return "until text " + target.text() + " \"" + text + "\"";
    case Verb::UntilHealthBelow:
      return "until health below " + Shown(health);
    case Verb::Report:
      return "report";
  }
  return "";
}

bool ParseBotCommand(const std::string& line, BotCommand& c, std::string& error) {
  std::vector<ScriptWord> words;
  std::string why;
  if (!SplitScriptWords(line, words, why)) {
    error = "expected " + why;
    return false;
  }
  if (words.empty() || !IsBotVerb(words[0].text)) {
    error = "not a bot command";
    return false;
  }
  // The target parser takes plain strings. The words themselves are kept because "until text"
  // needs their quoting and their positions in the line.
  std::vector<std::string> text;
  text.reserve(words.size());
  for (const ScriptWord& w : words) text.push_back(w.text);
  const std::string& verb = text[0];
  auto expected = [&](const std::string& what) {
    error = verb + " expects " + what;
    return false;
  };
  std::size_t at = 1;
  // Clears whatever a reused command held, and leaves defaults for what the line does not name,
  // such as -1 for a move's own reach.
  c = BotCommand{};

  if (verb == "report") {
    if (text.size() != 1) return expected("nothing after it");
    c.verb = BotCommand::Verb::Report;
    return true;
  }
  if (verb == "holdfire") {
    const std::string usage = "holdfire SECONDS [at TARGET]";
    if (text.size() < 2 || !Seconds(text[1], c.seconds))
      return expected("a number of seconds above 0: " + usage);
    c.verb = BotCommand::Verb::HoldFire;
    if (text.size() == 2) return true;
    // There are at least three words by now, so text[2] exists, and the target starts right after
    // it.
    at = 3;
    if (text[2] != "at" || !BotTarget::Parse(text, at, c.target, why))
      return expected("'at' and a target after its time: " + usage);
    if (at != text.size()) return expected("nothing after its target: " + usage);
    c.aimed = true;
    return true;
  }
  if (verb == "walkto" || verb == "flyto" || verb == "face") {
    const std::string usage =
        verb == "face" ? "TARGET [SECONDS]" : "TARGET [within METRES] [SECONDS]";
    c.verb = verb == "walkto"  ? BotCommand::Verb::WalkTo
             : verb == "flyto" ? BotCommand::Verb::FlyTo
                               : BotCommand::Verb::Face;
    c.seconds = verb == "face" ? kFaceSeconds : kMoveSeconds;
    if (!BotTarget::Parse(text, at, c.target, why)) return expected(why + ": " + usage);
    // In "walkto nearest Enemy within 5 30" the target ends at index 3, "within" and its distance
    // move it to 5, and the time moves it to 6, the number of words.
    if (verb != "face" && at < text.size() && text[at] == "within") {
      double metres = 0.0;
      if (at + 1 >= text.size() || !Seconds(text[at + 1], metres))
        return expected("a distance in metres above 0 after 'within': " + usage);
      c.within = static_cast<float>(metres);
      at += 2;
    }
    if (at < text.size()) {
      if (!Seconds(text[at], c.seconds))
        return expected("a number of seconds above 0, not '" + text[at] + "': " + usage);
      ++at;
    }
    if (at < text.size()) return expected("nothing after its time: " + usage);
    return true;
  }
  // until active|inactive TARGET SECONDS, until text TARGET TEXT SECONDS
  if (text.size() < 2) return expected("active, inactive, text or health, and a time");
  const std::string& what = text[1];
  at = 2;
  if (what == "active" || what == "inactive") {
    c.verb = what == "active" ? BotCommand::Verb::UntilActive : BotCommand::Verb::UntilInactive;
    // A "nearest TAG" target parses but is turned down: this wait takes a name or path only.
    if (!BotTarget::Parse(text, at, c.target, why) || c.target.nearest())
      return expected("an object's name or path after '" + what + "': until " + what +
                      " TARGET SECONDS");
    // There is no default time here, so exactly one word must be left after the target.
    if (at + 1 != text.size() || !Seconds(text[at], c.seconds))
      return expected("a number of seconds above 0 last: until " + what + " TARGET SECONDS");
    return true;
  }
  if (what == "text") {
    c.verb = BotCommand::Verb::UntilText;
    if (!BotTarget::Parse(text, at, c.target, why) || c.target.nearest())
      return expected("an object's name or path after 'text': until text TARGET TEXT SECONDS");
    // The last word is taken as the time, and at least one more must stand between it and the
    // target. This also keeps the indexes below in range.
    if (text.size() < at + 2 || !Seconds(text.back(), c.seconds))
      return expected(
          "a text and then a number of seconds above 0: until text TARGET TEXT SECONDS");
    const ScriptWord& first = words[at];
    const ScriptWord& last = words[words.size() - 2];
    // A single quoted word is used as the splitter read it. Anything else is cut from the raw
    // line, which keeps its inner spacing: "until text Label Wave 2 10" waits 10 seconds for "Wave
    // 2".
    if (first.quoted && &first == &last)
      c.text = first.text;
    else
      c.text = line.substr(first.begin, last.end - first.begin);
    return true;
  }
  if (what == "health") {
    double fraction = 0.0;
    c.verb = BotCommand::Verb::UntilHealthBelow;
    // The count is tested first because the words after it are read by index. A quarter of the bar
    // is 0.25; 25 is refused.
    if (text.size() != 5 || text[2] != "below" || !Seconds(text[3], fraction) || fraction > 1.0 ||
        !Seconds(text[4], c.seconds))
      return expected(
          "a fraction of the health bar above 0 and up to 1, then a number of "
          "seconds above 0: until health below FRACTION SECONDS");
    c.health = static_cast<float>(fraction);
    return true;
  }
  return expected("active, inactive, text or health after it, not '" + what + "'");
}

}  // namespace mc
