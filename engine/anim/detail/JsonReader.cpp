/*
 * Turns JSON text into checked values and throws AnimationDataError at the first mismatch.
 * ReadJsonFile limits the file's size and hands its text to ParseJsonText, which limits nesting
 * before it parses. The JsonReader getters then look a member up by key and build its dotted path
 * for the message. On a value that is not an object the lookup finds nothing, so getters with a
 * fallback would quietly return it; Object is the call that rejects such a value.
 */
#include "engine/anim/detail/JsonReader.h"

#include <cmath>
#include <cstdint>

#include "engine/core/JsonLimits.h"
#include "engine/core/RegularFile.h"

namespace mc::anim_detail {

namespace {
// 4 << 20 is 4 x 1,048,576 = 4,194,304 bytes.
constexpr std::size_t kMaxFileBytes = 4 << 20;

std::string Short(const Json& v) {
  // Documents are at most kMaxJsonDepth deep, so dumping is safe; a long value is cut.
  return Excerpt(v.dump(), 40);
}
}  // namespace

// Both overloads end in this throw, so the code after a failed check never runs; the getters rely
// on that when they dereference an iterator right after testing it against end().
void JsonReader::Fail(const std::string& field, const std::string& expected) const {
  // Field paths and expectations quote names from the file, which may be of any length.
  throw AnimationDataError(file_ + ": " + (field.empty() ? "(top level)" : Excerpt(field, 120)) +
                           ": expected " + Excerpt(expected, 200));
}

void JsonReader::Fail(const std::string& field, const std::string& expected,
                      const Json& got) const {
  Fail(field, expected + ", got " + Short(got));
}

void JsonReader::Object(const Json& j, const std::string& path,
                        std::initializer_list<const char*> allowed) const {
  if (!j.is_object()) Fail(path, "an object", j);
  // Without this check a misspelt optional key would look absent and its getter would return the
  // fallback with no error.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* a : allowed) known = known || it.key() == a;
    if (known) continue;
    std::string list;
    for (const char* a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
    Fail(Key(path, it.key().c_str()), "no such field (known fields: " + list + ")");
  }
}

const Json& JsonReader::Array(const Json& o, const std::string& path, const char* key,
                              bool required) const {
  // Static, so the reference returned for an absent optional array stays valid after the call.
  static const Json kEmpty = Json::array();
  auto it = o.find(key);
  if (it == o.end()) {
    if (required) Fail(Key(path, key), "an array (the field is missing)");
    return kEmpty;
  }
  if (!it->is_array()) Fail(Key(path, key), "an array", *it);
  return *it;
}

std::string JsonReader::String(const Json& o, const std::string& path, const char* key) const {
  auto it = o.find(key);
  if (it == o.end()) Fail(Key(path, key), "a string (the field is missing)");
  // The type test must come first, because get_ref throws nlohmann's own exception on a value that
  // is not a string.
  if (!it->is_string() || it->get_ref<const std::string&>().empty())
    Fail(Key(path, key), "a non-empty string", *it);
  return it->get<std::string>();
}

std::string JsonReader::String(const Json& o, const std::string& path, const char* key,
                               const std::string& fallback) const {
  auto it = o.find(key);
  if (it == o.end()) return fallback;
  // Unlike the required overload, this one accepts an empty string that is present in the file.
  if (!it->is_string()) Fail(Key(path, key), "a string", *it);
  return it->get<std::string>();
}

float JsonReader::AsNumber(const Json& v, const std::string& path) const {
  // Integers pass as well as fractions: 2 and 2.0 both give 2.0f.
  if (!v.is_number()) Fail(path, "a number", v);
  double d = v.get<double>();
  if (!std::isfinite(d)) Fail(path, "a finite number", v);
  return static_cast<float>(d);
}

float JsonReader::Number(const Json& o, const std::string& path, const char* key) const {
  auto it = o.find(key);
  if (it == o.end()) Fail(Key(path, key), "a number (the field is missing)");
  return AsNumber(*it, Key(path, key));
}

float JsonReader::Number(const Json& o, const std::string& path, const char* key,
                         float fallback) const {
  auto it = o.find(key);
  return it == o.end() ? fallback : AsNumber(*it, Key(path, key));
}

int JsonReader::Integer(const Json& o, const std::string& path, const char* key,
                        int fallback) const {
  auto it = o.find(key);
  if (it == o.end()) return fallback;
  // nlohmann stores a number written with a fraction or an exponent as floating point, so 2.0 is
  // refused here although its value is whole.
  if (!it->is_number_integer()) Fail(Key(path, key), "an integer", *it);
  // The parser stores non-negative integers as unsigned, and they are compared as such:
  // 18446744073709551615 read as a signed 64-bit value would become -1 and pass the range test.
  bool fits = it->is_number_unsigned()
                  ? it->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                  : it->get<std::int64_t>() >= INT32_MIN && it->get<std::int64_t>() <= INT32_MAX;
  if (!fits) Fail(Key(path, key), "an integer from -2147483648 to 2147483647", *it);
  return static_cast<int>(it->get<std::int64_t>());
}

bool JsonReader::Bool(const Json& o, const std::string& path, const char* key,
                      bool fallback) const {
  auto it = o.find(key);
  if (it == o.end()) return fallback;
  if (!it->is_boolean()) Fail(Key(path, key), "true or false", *it);
  return it->get<bool>();
}

Vector3 JsonReader::Vec3(const Json& o, const std::string& path, const char* key,
                         Vector3 fallback) const {
  auto it = o.find(key);
  if (it == o.end()) return fallback;
  if (!it->is_array() || it->size() != 3) Fail(Key(path, key), "an array of 3 numbers", *it);
  Vector3 v;
  // Each component is checked under its own index, so a bad second number in "base" of "idle.arm"
  // is reported as idle.arm.base[1].
  for (int i = 0; i < 3; ++i) v[i] = AsNumber((*it)[i], Index(Key(path, key), i));
  return v;
}

Json ReadJsonFile(const std::filesystem::path& path) {
  RegularFileRead read = ReadRegularFile(path, kMaxFileBytes);
  if (!read.ok())
    throw AnimationDataError(path.string() + ": (file): expected a readable file (" + read.problem +
                             ")");
  return ParseJsonText(read.text, path.string());
}

Json ParseJsonText(std::string_view text, const std::string& label) {
  // Depth is measured on the raw text, before the parser builds a tree, which also bounds the
  // recursion when Short dumps a value later.
  if (JsonNestingDepth(text) > kMaxJsonDepth)
    throw AnimationDataError(label + ": (file): expected JSON nested at most " +
                             std::to_string(kMaxJsonDepth) + " levels");
  std::string problem;
  auto doc = ParseJsonWithLimits(text, problem);
  if (!doc) throw AnimationDataError(label + ": (file): expected valid JSON (" + problem + ")");
  return std::move(*doc);
}

}  // namespace mc::anim_detail
