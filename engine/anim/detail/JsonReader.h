#pragma once
// Checked reading of animation data files; every failure names the file, the field and what
// was expected. Private to engine/anim.
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "engine/anim/AnimationDataError.h"
#include "engine/core/Math.h"

namespace mc::anim_detail {

using Json = nlohmann::json;

class JsonReader {
 public:
  explicit JsonReader(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }

  [[noreturn]] void Fail(const std::string& field, const std::string& expected) const;
  [[noreturn]] void Fail(const std::string& field, const std::string& expected,
                         const Json& got) const;

  // The value that `text` (read from `key` of `object`) names in `names`; otherwise a failure
  // listing every name.
  template <class E, std::size_t N>
  E Choice(const std::string& text, const std::pair<const char*, E> (&names)[N], const Json& object,
           const std::string& path, const char* key) const {
    for (auto& [name, value] : names)
      if (text == name) return value;
    std::string list;
    for (auto& [name, value] : names) list += (list.empty() ? "" : ", ") + std::string(name);
    Fail(Key(path, key), "one of " + list, object.contains(key) ? object[key] : Json());
  }

  static std::string Key(const std::string& path, const char* key) {
    return path.empty() ? key : path + "." + key;
  }
  static std::string Index(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
  }

  // `j` must be an object whose keys are all in `allowed`.
  void Object(const Json& j, const std::string& path,
              std::initializer_list<const char*> allowed) const;
  // Required array (may be empty), or an empty array when absent and not required.
  const Json& Array(const Json& o, const std::string& path, const char* key, bool required) const;

  std::string String(const Json& o, const std::string& path, const char* key) const;
  std::string String(const Json& o, const std::string& path, const char* key,
                     const std::string& fallback) const;
  float Number(const Json& o, const std::string& path, const char* key) const;
  float Number(const Json& o, const std::string& path, const char* key, float fallback) const;
  int Integer(const Json& o, const std::string& path, const char* key, int fallback) const;
  bool Bool(const Json& o, const std::string& path, const char* key, bool fallback) const;
  Vector3 Vec3(const Json& o, const std::string& path, const char* key, Vector3 fallback) const;
  float AsNumber(const Json& v, const std::string& path) const;

 private:
  std::string file_;
};

// Reads and parses a file; a missing, unreadable (not a regular file, too large), too deeply
// nested or malformed file gives an AnimationDataError.
Json ReadJsonFile(const std::filesystem::path& path);
// Parses text read from memory with the same limits; `label` names it in the error.
Json ParseJsonText(std::string_view text, const std::string& label);

}  // namespace mc::anim_detail
