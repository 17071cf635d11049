// The settings file as a damaged disk or another tool may leave it. Whatever the text, the
// reader keeps only values the store can hold, and what it keeps survives a write and a read.
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/SettingsFileReader.h"
#include "fuzz/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace mc;
  SettingsFileContents first = SettingsFileReader::Parse(fuzz::AsText(data, size));
  if (!first.damage.empty() && (!first.values.empty() || !first.setAside.empty()))
    fuzz::Finding("a damaged file still gave values");
  for (auto& [key, value] : first.values) {
    if (first.setAside.count(key)) fuzz::Finding("a key both kept and set aside");
    if (auto* f = std::get_if<float>(&value); f && !std::isfinite(*f))
      fuzz::Finding("a number that is not finite was kept");
  }
  // The store writes each value as JSON; reading that back must give the same values.
  nlohmann::json doc = nlohmann::json::object();
  for (auto& entry : first.values) {
    const std::string& key = entry.first;
    std::visit([&](auto&& v) { doc[key] = v; }, entry.second);
  }
  SettingsFileContents again = SettingsFileReader::Parse(doc.dump(2));
  if (!again.damage.empty() || !again.setAside.empty())
    fuzz::Finding("a written file reads as damaged");
  if (again.values != first.values) fuzz::Finding("values changed through a write and a read");
  return 0;
}
