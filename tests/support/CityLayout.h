#pragma once
// The game's city layout as JSON, and a city built from a changed copy of it, for tests of the
// city builder.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ContentFile.h"
#include "engine/core/GameObject.h"
#include "game/scenes/CityBuilder.h"
#include "tests/support/TestWorld.h"

namespace mc::test {

inline nlohmann::json CityLayout() {
  std::ifstream in(ContentDir() / "city" / "city.json");
  return nlohmann::json::parse(in);
}

// Builds the city from `layout`; returns the error, empty when it built.
inline std::string BuildCityFrom(const nlohmann::json& layout, GameObject** env = nullptr) {
  TempDir dir;
  auto file = dir.path() / "city.json";
  std::ofstream(file) << layout.dump();
  try {
    GameObject* e = BuildCity(GameObject::Create("Environment"), file);
    if (env) *env = e;
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

}  // namespace mc::test
