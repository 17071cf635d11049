// The binding data: loading and its errors, the engine table it makes, and moving an action to
// another key (swap, refuse).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerPrefs.h"
#include "game/state/ControlScheme.h"
#include "game/state/ControlSettings.h"
#include "tests/support/TestWorld.h"

using namespace mc;

namespace {
// Checks the key bindings from the file on disk up to the table the engine reads. ControlScheme
// loads and validates the JSON, turns it into a BindingTable and moves keys between actions;
// ControlSettings lays the player's stored overrides on the defaults, writes back only the
// differences and puts the result in force. The scheme tests work on copies, while the last test
// goes through PlayerPrefs and the global bindings, so its calls depend on their order. Many
// expectations rest on the shipped keys, such as Z for fly and F for fire.
std::filesystem::path ShippedFile() {
  return ContentDir() / "input" / "bindings.json";
}

// Gives the raw document rather than a loaded scheme, so a test can break it before validation. A
// file that cannot be opened ends in a parse exception.
nlohmann::json Shipped() {
  std::ifstream in(ShippedFile());
  return nlohmann::json::parse(in);
}

// The index of an action in the shipped file's "actions".
std::size_t At(const nlohmann::json& doc, const std::string& id) {
  // The document is const, and a const lookup of a missing key is not allowed in nlohmann::json,
  // so the entries up to the match must have an id.
  const auto& list = doc["actions"];
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i]["id"] == id) return i;
  ADD_FAILURE() << "no action " << id;
  return 0;
}

// Returns the first match, or null if there is none. The pointer goes into the table's own list,
// so the table must outlive it.
const ButtonBinding* Button(const BindingTable& t, const std::string& name) {
  for (const auto& b : t.buttons)
    if (b.name == name) return &b;
  return nullptr;
}

bool Has(const std::vector<Key>& keys, Key k) {
  return std::find(keys.begin(), keys.end(), k) != keys.end();
}
}  // namespace

TEST(ControlScheme, TheShippedFileDrivesEveryNameTheGameReads) {
  ControlScheme s = ControlScheme::Load(ShippedFile());
  BindingTable t = s.Table();
  // The hero's keys, the camera's, the screen flow's back key and the menus'.
  for (const char* name : {"Jump",
                           "Forward",
                           "Back",
                           "Left",
                           "Right",
                           "NextWeapon",
                           "Climb",
                           "Walk",
                           "Sprint",
                           "Sneak",
                           "Dance1",
                           "Dance2",
                           "Dance3",
                           "PullLever",
                           "PushButton",
                           "Throw",
                           "CameraFirstPerson",
                           "CameraOrbit",
                           "CameraThirdPerson",
                           "Cancel",
                           "UINext",
                           "UIUp",
                           "UIDown",
                           "UILeft",
                           "UIRight",
                           "Submit"}) {
    const ButtonBinding* b = Button(t, name);
    // Stops the test here, since the next line reads through the pointer.
    ASSERT_NE(b, nullptr) << name;
    // Either a key or a pad button is enough; only a name with neither fails.
    EXPECT_FALSE(b->keys.empty() && b->pads.empty()) << name;
  }
  for (const char* axis : {"Horizontal", "Vertical", "Horizontal_Touch", "Vertical_Touch"})
    EXPECT_TRUE(std::any_of(t.axes.begin(), t.axes.end(), [&](const AxisBinding& a) {
      return a.axis == axis;
    })) << axis;
  // An action that drives both an axis and a button (moving forward) puts its keys on both.
  const ButtonBinding* forward = Button(t, "Forward");
  // Takes the first entry for the axis; the check on the end iterator must come before it is read.
  auto vertical = std::find_if(t.axes.begin(), t.axes.end(),
                               [](const AxisBinding& a) { return a.axis == "Vertical"; });
  ASSERT_NE(vertical, t.axes.end());
  EXPECT_EQ(vertical->pad, PadAxis::LeftY);
  EXPECT_TRUE(vertical->padInverted);
  // The pointer needs no check of its own, as the loop above has already required "Forward" to
  // exist.
  for (Key k : forward->keys) EXPECT_TRUE(Has(vertical->positive, k)) << KeyName(k);
  // The same key on both sides of the axis would cancel itself out.
  EXPECT_FALSE(Has(vertical->negative, forward->keys.front()));
  // Every HUD operation the keys reach has a key or a pad button.
  for (const auto& op : t.ops) EXPECT_FALSE(op.keys.empty() && op.pads.empty());
}

// A bad file stops with the file, the field and what was expected.
TEST(ControlScheme, BadFilesNameTheFieldAndWhatWasExpected) {
  struct Case {
    const char* what;
    // Changes a private copy of the shipped document in one place.
    std::function<void(nlohmann::json&)> edit;
    std::string message;
  };
  const nlohmann::json doc = Shipped();
  // The positions are looked up, not written out, so reordering the actions in the file does not
  // break the expected messages.
  const std::string fly = std::to_string(At(doc, "fly"));
  const std::string jump = std::to_string(At(doc, "jump"));
  // The action named is not always the one edited. Giving jump the key Z collides with fly, and
  // the message points at fly, the changeable one of the two. With a doubled id it points at jump,
  // whose id was changed.
  const Case cases[] = {
      {"unknown key name", [&](auto& d) { d["actions"][At(d, "fly")]["keys"][0] = "Banana"; },
       ("actions[" + fly + "].keys[0]: expected a key name")},
      {"unknown pad button", [&](auto& d) { d["actions"][At(d, "fly")]["pads"][0] = "Trigger"; },
       ("actions[" + fly + "].pads[0]: expected a pad button name")},
      {"unknown stick", [](auto& d) { d["sticks"][0]["pad"] = "LeftZ"; },
       "sticks[0].pad: expected a stick axis"},
      {"misspelt field", [&](auto& d) { d["actions"][At(d, "jump")]["buton"] = "Jump"; },
       ("actions[" + jump + "].buton: expected one of the fields")},
      {"a changeable action's key used by another action",
       [&](auto& d) { d["actions"][At(d, "jump")]["keys"][0] = "Z"; },
       ("actions[" + fly + "].keys[0]: expected a key no other action uses")},
      {"two actions with one id", [&](auto& d) { d["actions"][At(d, "jump")]["id"] = "fly"; },
       ("actions[" + jump + "].id: expected an id no other action has")},
      {"an action that drives nothing",
       [&](auto& d) { d["actions"][At(d, "jump")].erase("button"); },
       ("actions[" + jump + "]: expected an action that drives")},
      {"an axis without a direction",
       [&](auto& d) { d["actions"][At(d, "forward")].erase("direction"); },
       ".direction: expected a value (the field is missing)"},
      {"a direction other than -1 or 1",
       [&](auto& d) { d["actions"][At(d, "forward")]["direction"] = 2; },
       ".direction: expected -1 or 1"},
      {"a changeable menu key", [](auto& d) { d["menu"][0]["rebind"] = true; },
       "menu[0].rebind: expected false"},
      {"a missing label", [&](auto& d) { d["actions"][At(d, "fly")].erase("label"); },
       ("actions[" + fly + "].label: expected a value")},
      {"a dead zone out of range", [](auto& d) { d["padDeadZone"] = 1.5; },
       "padDeadZone: expected a number from 0 to 0.9"},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::json d = doc;
    c.edit(d);
    auto file = dir.path() / "bindings.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before Load
    // reads it. Opening it also empties the file left by the previous case.
    std::ofstream(file) << d.dump(2);
    try {
      ControlScheme::Load(file);
      // Reached only if Load did not throw; the loop still goes on to the next case.
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("bindings.json: "), std::string::npos) << m;
      EXPECT_NE(m.find(c.message), std::string::npos) << m;
    }
  }
  // And the file unchanged loads.
  std::ofstream(dir.path() / "bindings.json") << doc.dump(2);
  // Shows that the errors above come from the edits, not from writing the document out again.
  EXPECT_NO_THROW(ControlScheme::Load(dir.path() / "bindings.json"));
}

TEST(ControlScheme, RebindMovesSwapsOrRefuses) {
  using Kind = ControlScheme::Change::Kind;
  struct Case {
    const char* action;
    Key key;
    Kind kind;
    // Empty stands for a change that names no other action.
    const char* other;  // the action that had the key
    // The first key after the attempt: the old one when refused, the new one when moved or
    // swapped.
    Key actionKeyAfter;
  };
  // Fly starts on Z and fire on F. Asking for F gives fly F and fire Z, a swap. Asking for Up is
  // refused because Up is only forward's second key, and fly stays on Z. Forward itself may ask
  // for Up, which counts as a move.
  const Case cases[] = {
      {"fly", Key::M, Kind::Moved, "", Key::M},
      {"fly", Key::Z, Kind::Unchanged, "", Key::Z},
      {"fly", Key::F, Kind::Swapped, "fire", Key::F},  // fire's own key: fire takes Z
      {"fly", Key::H, Kind::Refused, "dance1", Key::Z},
      {"fly", Key::Space, Kind::Refused, "jump", Key::Z},
      {"fly", Key::Escape, Kind::Refused, "backKey", Key::Z},
      {"fly", Key::Up, Kind::Refused, "forward", Key::Z},    // not forward's changeable key
      {"forward", Key::Up, Kind::Moved, "", Key::Up},        // its own second key
      {"jump", Key::M, Kind::NoSuchAction, "", Key::Space},  // not changeable
      {"nothing", Key::M, Kind::NoSuchAction, "", Key::Unknown},
  };
  const ControlScheme defaults = ControlScheme::Load(ShippedFile());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.action) + " -> " + std::string(KeyName(c.key)));
    // A fresh copy for each case, so a swap in one does not change the keys the next one starts
    // from.
    ControlScheme s = defaults;
    auto change = s.Rebind(c.action, c.key);
    EXPECT_EQ(change.kind, c.kind);
    EXPECT_EQ(change.other ? change.other->id : "", c.other);
    // Find gives null for the id "nothing", so that row's Key::Unknown is never compared.
    if (const ControlAction* a = s.Find(c.action)) {
      EXPECT_EQ(a->keys.front(), c.actionKeyAfter);
    }
  }
  // The swap, in full; and the key no longer does its old job.
  ControlScheme s = defaults;
  s.Rebind("fly", Key::F);
  EXPECT_EQ(s.Find("fire")->keys.front(), Key::Z);
  EXPECT_EQ(s.UserOf(Key::F)->id, "fly");
  EXPECT_EQ(s.UserOf(Key::Z)->id, "fire");
  // Moving forward onto its second key leaves it one key.
  s.Rebind("forward", Key::Up);
  // The list shrinks to one key instead of holding Up twice, and W, its former first key, is left
  // without a user.
  EXPECT_EQ(s.Find("forward")->keys, std::vector<Key>{Key::Up});
  EXPECT_EQ(s.UserOf(Key::W), nullptr);
}

TEST(ControlSettings, StoredOverridesKeepTheGoodAndWarnOncePerBadOne) {
  struct Case {
    const char* what;
    const char* stored;
    Key fly, fire;
    // Compared by position, so the order counts as well as the text.
    std::vector<std::string> warnings;  // parts of each warning, in the order of the ids
  };
  // Overrides are judged together. F for fly alone is ignored because fire still has it, but with
  // fire on Z in the same text both are accepted. In the wrong-shape case fire is reported before
  // fly although the text lists fly first, since nlohmann::json sorts object keys. The clash over
  // X, however, is expected after the unknown action.
  const Case cases[] = {
      {"fly moved", R"({"fly": {"key": "M"}})", Key::M, Key::F, {}},
      {"a stored swap", R"({"fly": {"key": "F"}, "fire": {"key": "Z"}})", Key::F, Key::Z, {}},
      {"no overrides", "{}", Key::Z, Key::F, {}},
      {"not JSON", "fly=M", Key::Z, Key::F, {"not a JSON object; the default keys apply"}},
      {"a list", "[1, 2]", Key::Z, Key::F, {"not a JSON object"}},
      {"unknown key, the rest kept",
       R"({"fly": {"key": "Banana"}, "fire": {"key": "M"}})",
       Key::Z,
       Key::M,
       {"\"fly\" ignored: \"Banana\" is not a key"}},
      {"unknown action",
       R"({"teleport": {"key": "M"}, "fly": {"key": "X"}})",
       Key::Z,
       Key::F,
       {"\"teleport\" ignored: no action", "\"fly\" ignored: X is also a key of \"walk\""}},
      {"not changeable", R"({"jump": {"key": "M"}})", Key::Z, Key::F, {"\"jump\" ignored"}},
      {"wrong shape",
       R"({"fly": "M", "fire": {"key": 5}})",
       Key::Z,
       Key::F,
       {"\"fire\" ignored: expected", "\"fly\" ignored: expected {\"key\": \"NAME\"}"}},
      {"a key another action keeps",
       R"({"fly": {"key": "F"}, "rocket": {"key": "M"}})",
       Key::Z,
       Key::F,
       {"\"fly\" ignored: F is also a key of \"fire\""}},
  };
  const ControlScheme& defaults = ControlSettings::Defaults();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> warnings;
    ControlScheme s = ControlSettings::WithOverrides(defaults, c.stored, warnings);
    EXPECT_EQ(s.Find("fly")->keys.front(), c.fly);
    EXPECT_EQ(s.Find("fire")->keys.front(), c.fire);
    // Must stop on a mismatch, because the loop below indexes both lists with the same counter.
    ASSERT_EQ(warnings.size(), c.warnings.size());
    for (std::size_t i = 0; i < warnings.size(); ++i)
      EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << warnings[i];
  }
  // A stored name of 900 000 characters is quoted as a short excerpt, one of 60 whole.
  for (const std::size_t length : {std::size_t{60}, std::size_t{900000}}) {
    SCOPED_TRACE(length);
    const std::string name(length, 'Q');
    std::vector<std::string> warnings;
    // The long name is used twice, as an id no action has and as a key for fly that does not
    // exist, which makes the two warnings expected below.
    ControlSettings::WithOverrides(
        defaults, nlohmann::json{{name, {{"key", name}}}, {"fly", {{"key", name}}}}.dump(),
        warnings);
    ASSERT_EQ(warnings.size(), 2u);
    for (const std::string& w : warnings) {
      EXPECT_LT(w.size(), 200u);
      // True for both lengths: at 60 characters the name must appear whole, at 900000 it must not.
      // The failure text is cut to 200 characters so that a failing run stays readable.
      EXPECT_EQ(w.find(name) != std::string::npos, length == 60) << w.substr(0, 200);
    }
  }
  // The rocket override of the last case is kept.
  std::vector<std::string> warnings;
  ControlScheme s = ControlSettings::WithOverrides(
      defaults, R"({"fly": {"key": "F"}, "rocket": {"key": "M"}})", warnings);
  EXPECT_EQ(s.Find("rocket")->keys.front(), Key::M);
}

TEST(ControlSettings, OverridesRoundTripThroughTheirStoredText) {
  const ControlScheme& defaults = ControlSettings::Defaults();
  // A scheme without differences still gives a JSON object, not an empty string.
  EXPECT_EQ(ControlSettings::OverridesText(defaults, defaults), "{}");
  ControlScheme s = defaults;
  s.Rebind("fly", Key::F);  // a swap: two actions differ
  s.Rebind("pause", Key::M);
  std::string text = ControlSettings::OverridesText(s, defaults);
  auto doc = nlohmann::json::parse(text);
  // Two rebinds give three entries: fly and fire from the swap, and pause from its move.
  EXPECT_EQ(doc.size(), 3u);
  EXPECT_EQ(doc["fly"]["key"], "F");
  EXPECT_EQ(doc["fire"]["key"], "Z");
  std::vector<std::string> warnings;
  ControlScheme back = ControlSettings::WithOverrides(defaults, text, warnings);
  EXPECT_TRUE(warnings.empty());
  // Compares the whole key lists of every action, so an untouched action that changed on the way
  // would show too.
  for (const auto& a : s.actions()) EXPECT_EQ(back.Find(a.id)->keys, a.keys) << a.id;
}

// Stored, a change is in force at once and survives the next read; a bad stored text warns once
// however often it is read.
TEST(ControlSettings, RebindIsStoredAndInForce) {
  test::TestWorld w;
  // Puts the stored scheme in force first; the bindings read next are global.
  ControlSettings::ApplyStored();
  EXPECT_EQ(FindButtonBinding("Jump")->keys, std::vector<Key>{Key::Space});
  auto change = ControlSettings::Rebind("pause", Key::M);
  EXPECT_EQ(change.kind, ControlScheme::Change::Kind::Moved);
  // Only the changed action is stored, so later changes to the other defaults would still reach
  // the player.
  EXPECT_EQ(PlayerPrefs::GetString(ControlSettings::storedKey), R"({"pause":{"key":"M"}})");
  // Needs the key and the operation in the same entry; finding them in two different entries does
  // not count.
  auto opHas = [](Key k, const char* op) {
    for (const auto& o : Bindings().ops)
      if (Has(o.keys, k) && std::find(o.ops.begin(), o.ops.end(), op) != o.ops.end()) return true;
    return false;
  };
  EXPECT_TRUE(opHas(Key::M, "ShowPauseDialogue"));
  EXPECT_FALSE(opHas(Key::Tab, "ShowPauseDialogue"));
  // Reads the text back from the preferences, so the check below does not rest on what Rebind left
  // in memory.
  ControlSettings::ApplyStored();
  EXPECT_EQ(ControlSettings::Current().Find("pause")->keys.front(), Key::M);
  // A refused change stores nothing.
  ControlSettings::Rebind("pause", Key::H);
  EXPECT_EQ(PlayerPrefs::GetString(ControlSettings::storedKey), R"({"pause":{"key":"M"}})");
  ControlSettings::ResetToDefaults();
  EXPECT_TRUE(opHas(Key::Tab, "ShowPauseDialogue"));
  // A reset stores an empty object, the same text that a scheme equal to the defaults gives.
  EXPECT_EQ(PlayerPrefs::GetString(ControlSettings::storedKey), "{}");

  PlayerPrefs::SetString(ControlSettings::storedKey, R"({"fly": {"key": "Banana"}})");
  // Cleared before the two reads, so the count covers just those.
  Log::ClearMemory();
  ControlSettings::ApplyStored();
  ControlSettings::ApplyStored();
  int lines = 0;
  // Each comparison adds 0 or 1, which counts the lines with the bad key's name.
  for (const auto& l : Log::lines()) lines += l.find("Banana") != std::string::npos;
  EXPECT_EQ(lines, 1);
  // Leaves no override behind, in the preferences or in the global bindings.
  PlayerPrefs::SetString(ControlSettings::storedKey, "{}");
  ControlSettings::ApplyStored();
}
