// The city's water mirrors the city as its layout file says, and a bad setting is refused
// with a line naming the field.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/ContentFile.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PlanarReflection.h"
#include "game/scenes/CityBuilder.h"
#include "tests/support/CityLayout.h"
#include "tests/support/TestWorld.h"

namespace mc::test {
namespace {

// Builds the city from an edited copy of its layout and checks the mirror on the water's surface.
// CityLayout hands each test its own JSON to change, and BuildCityFrom returns an empty string on
// success or the error text otherwise, so one call serves both the good and the bad settings. Good
// ones are read back from the PlanarReflection component found under the built environment; bad
// ones are looked for in the returned text.
TEST(CityWater, MirrorsTheCityWithTheLayoutsSettings) {
  TestWorld tw;
  nlohmann::json layout = CityLayout();
  // Replaces the whole block. The resolution of 0.4 differs from the default of 0.5, so a setting
  // that was ignored would show. The strength pair is ordered: 0.2 looking straight down, 0.9 at a
  // grazing angle.
  layout["water"]["reflection"] = {
      {"resolution", 0.4}, {"strength", {0.2, 0.9}}, {"distortion", 0.01}, {"waveLength", 2.5}};
  GameObject* env = nullptr;
  ASSERT_EQ(BuildCityFrom(layout, &env), "");
  Transform* surface = env->transform().Find("Water/Surface");
  ASSERT_NE(surface, nullptr);
  auto* mirror = surface->gameObject()->GetComponent<PlanarReflection>();
  ASSERT_NE(mirror, nullptr);
  EXPECT_FLOAT_EQ(mirror->resolutionScale, 0.4f);
  EXPECT_FLOAT_EQ(mirror->strengthFacing, 0.2f);
  EXPECT_FLOAT_EQ(mirror->strengthGrazing, 0.9f);
  EXPECT_FLOAT_EQ(mirror->distortion, 0.01f);
  EXPECT_FLOAT_EQ(mirror->waveLength, 2.5f);
  // The plane is the surface's top face, facing up.
  const MeshRenderer* r = surface->gameObject()->GetComponent<MeshRenderer>();
  ASSERT_NE(r, nullptr);
  // The mesh's centre plus 0.025, half the thickness of the slab, gives its top face. The sum
  // takes no account of rotation or scale on the surface.
  float top = surface->position().y + r->mesh->boundsCenter().y + 0.025f;
  EXPECT_NEAR(mirror->planePoint().y, top, 1e-4f);
  EXPECT_NEAR(mirror->planeNormal().y, 1.f, 1e-6f);
}

TEST(CityWater, WithoutSettingsItMirrorsWithTheDefaults) {
  TestWorld tw;
  nlohmann::json layout = CityLayout();
  // Removes the block itself, not just its fields, so the builder has to cope with a missing key.
  layout["water"].erase("reflection");
  GameObject* env = nullptr;
  ASSERT_EQ(BuildCityFrom(layout, &env), "");
  auto* mirror =
      env->transform().Find("Water/Surface")->gameObject()->GetComponent<PlanarReflection>();
  ASSERT_NE(mirror, nullptr);
  EXPECT_FLOAT_EQ(mirror->resolutionScale, 0.5f);
}

TEST(CityWater, ABadReflectionSettingNamesItsField) {
  struct Case {
    const char* field;
    // Numbers and arrays both fit here, which lets one table cover a pair that is too short and a
    // pair with one bad half; the latter is reported with its index, as strength[1].
    nlohmann::json value;
    std::string expected;
  } cases[] = {
      {"resolution", 0.05, "water.reflection.resolution: expected a fraction 0.1 to 1"},
      {"resolution", 1.5, "water.reflection.resolution: expected a fraction 0.1 to 1"},
      {"strength", {0.2}, "water.reflection.strength: expected a pair [looking down, grazing]"},
      {"strength", {0.2, 1.2}, "water.reflection.strength[1]: expected a strength 0 to 1"},
      {"distortion", -0.01, "water.reflection.distortion: expected a fraction 0 to 0.1"},
      {"waveLength", 0.1, "water.reflection.waveLength: expected a length 0.2 to 50 m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
    TestWorld tw;
    nlohmann::json layout = CityLayout();
    // Changes one field and leaves the rest of the block as the layout has it, so the error can
    // only come from this value.
    layout["water"]["reflection"][c.field] = c.value;
    std::string error = BuildCityFrom(layout);
    // A search rather than a comparison, as the text may hold more than the expected part.
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  // The edges themselves are fine.
  TestWorld tw;
  nlohmann::json layout = CityLayout();
  // The limits are inclusive: 0.1 is the lowest resolution, 0 and 1 are the ends of strength, and
  // 0.1 is the highest distortion.
  layout["water"]["reflection"]["resolution"] = 0.1;
  layout["water"]["reflection"]["strength"] = {0.0, 1.0};
  layout["water"]["reflection"]["distortion"] = 0.1;
  EXPECT_EQ(BuildCityFrom(layout), "");
}

}  // namespace
}  // namespace mc::test
