/*
 * Reads the four JSON files of front-end data into plain structs and checks the values as it takes
 * them. Each file has its own loader, which walks the parsed data through ContentNode; a value
 * that breaks a rule is reported with Fail on the node that held it, so the error can point to the
 * field. Get runs Load on its first call and hands out the same object from then on.
 */
#include "game/frontend/FrontEndContent.h"

#include <nlohmann/json.hpp>

#include "engine/core/ContentFile.h"
#include "engine/platform/UrlOpener.h"
#include "game/state/GameConstants.h"

namespace mc {

namespace {
// An exact count, not a minimum: a sixth robot in the file fails just as a missing one does. The
// message in LoadRobots spells the number out and has to follow a change here.
constexpr std::size_t kRobots = 5;
// Fewer than the cards, so at least two of the five cards share a gameplay robot.
constexpr int kGameplayRobots = 4;
constexpr int kMaxPrice = 1000000;

float Bar(const ContentNode& robot, const std::string& field) {
  auto n = robot[field];
  float v = n.Float();
  // Both ends are allowed: 0 is an empty bar and 1 a full one.
  if (v < 0.f || v > 1.f) n.Fail("a number from 0 to 1");
  return v;
}

std::vector<RobotCard> LoadRobots(const std::filesystem::path& file) {
  // Declared before the nodes that Load takes from it, so it is destroyed after them.
  nlohmann::json storage;
  auto list = ContentNode::Load(file, storage)["robots"];
  if (list.size() != kRobots) list.Fail("a list of exactly 5 robots");
  std::vector<RobotCard> out;
  for (std::size_t i = 0; i < kRobots; ++i) {
    auto r = list[i];
    RobotCard c;
    c.name = r["name"].String();
    auto plays = r["plays"];
    c.plays = plays.Int();
    // Tested here and not through Int's range, so that the message says what the number stands
    // for.
    if (c.plays < 0 || c.plays >= kGameplayRobots) plays.Fail("a gameplay robot index from 0 to 3");
    c.price = r["price"].Int(0, kMaxPrice);
    c.stamina = Bar(r, "stamina");
    c.health = Bar(r, "health");
    c.energy = Bar(r, "energy");
    c.power = Bar(r, "power");
    auto colour = r["colour"];
    Vector3 rgb = colour.Vec3();
    if (rgb.x < 0 || rgb.y < 0 || rgb.z < 0 || rgb.x > 1 || rgb.y > 1 || rgb.z > 1)
      colour.Fail("[r, g, b] with each part from 0 to 1");
    c.colour = Color{rgb.x, rgb.y, rgb.z, 1.f};
    out.push_back(c);
  }
  return out;
}

std::vector<LevelCard> LoadLevels(const std::filesystem::path& file) {
  nlohmann::json storage;
  auto list = ContentNode::Load(file, storage)["cards"];
  // Level 0 has a card too, hence the + 1: ten levels need 11 cards. Extra cards are accepted and
  // kept. The "0 to 10" in the message is fixed text and must follow a change of TotalLevels.
  std::size_t need = static_cast<std::size_t>(GameConstants::TotalLevels) + 1;
  if (list.size() < need)
    list.Fail("a list of at least " + std::to_string(need) + " cards (levels 0 to 10)");
  std::vector<LevelCard> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto title = list[i]["title"];
    std::string t = title.String();
    if (t.empty()) title.Fail("a title that is not empty");
    out.push_back({t});
  }
  return out;
}

std::string Url(const ContentNode& root, const std::string& field) {
  auto n = root[field];
  std::string url = n.String();
  if (!UrlOpener::IsOpenable(url)) n.Fail("an http or https address");
  return url;
}

FrontEndUrls LoadUrls(const std::filesystem::path& file) {
  nlohmann::json storage;
  auto root = ContentNode::Load(file, storage);
  // Filled by position, so the order must match the fields of FrontEndUrls. The addresses are
  // checked from left to right, and the first bad one ends the load.
  return {Url(root, "store"), Url(root, "developer"), Url(root, "privacy")};
}

std::vector<std::string> LoadTips(const std::filesystem::path& file) {
  nlohmann::json storage;
  auto list = ContentNode::Load(file, storage)["tips"];
  if (list.size() == 0) list.Fail("a list of at least one tip");
  std::vector<std::string> out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    auto tip = list[i];
    std::string t = tip.String();
    if (t.empty()) tip.Fail("a tip that is not empty");
    out.push_back(t);
  }
  return out;
}
}  // namespace

FrontEndContent FrontEndContent::Load(const std::filesystem::path& folder) {
  FrontEndContent c;
  c.robots = LoadRobots(folder / "robots.json");
  c.levels = LoadLevels(folder / "level_cards.json");
  c.urls = LoadUrls(folder / "urls.json");
  c.tips = LoadTips(folder / "tips.json");
  return c;
}

const FrontEndContent& FrontEndContent::Get() {
  // Built on the first call, and once even if several threads arrive together. If Load throws,
  // nothing is kept and the next call tries again.
  static const FrontEndContent content = Load(ContentDir() / "frontend");
  return content;
}

}  // namespace mc
