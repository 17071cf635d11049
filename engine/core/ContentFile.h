#pragma once
// Reading the designers' JSON files in content/. A bad file stops the game with one clear line
// naming the file, the field and what was expected (ContentError). Files are read only if they
// are regular files of at most kMaxContentBytes, nested at most kMaxJsonDepth deep; every number
// must fit the type it is read as.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/Math.h"

namespace mc {

struct ContentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The content folder: $MECHCITY_CONTENT_DIR if set, else the one the build was made from.
std::filesystem::path ContentDir();

// A JSON value with the file and the path to it, for messages.
class ContentNode {
 public:
  static constexpr std::size_t kMaxContentBytes = 4 << 20;

  ContentNode(const nlohmann::json* value, std::string file, std::string where)
      : value_(value), file_(std::move(file)), where_(std::move(where)) {}

  static ContentNode Load(const std::filesystem::path& file, nlohmann::json& storage);

  bool Has(const std::string& field) const;
  ContentNode operator[](const std::string& field) const;  // required field
  ContentNode operator[](std::size_t index) const;
  std::size_t size() const;  // of an array

  int Int() const;      // a whole number of the int range
  float Float() const;  // a number of the float range
  // Within [min, max]; the failure names the range.
  int Int(int min, int max) const;
  float Float(float min, float max) const;
  bool Bool() const;
  std::string String() const;
  Vector3 Vec3() const;                      // [x, y, z]
  Vector3 Vec3(float min, float max) const;  // each part within [min, max]

  int Int(const std::string& field, int fallback) const;
  float Float(const std::string& field, float fallback) const;
  bool Bool(const std::string& field, bool fallback) const;
  std::string String(const std::string& field, const std::string& fallback) const;

  [[noreturn]] void Fail(const std::string& expected) const;
  const std::string& where() const { return where_; }
  const nlohmann::json& json() const { return *value_; }

 private:
  const nlohmann::json* value_;
  std::string file_;
  std::string where_;
};

}  // namespace mc
