/*
 * Turns a JSON file into checked C++ values. Load parses the file into a json object owned by the
 * caller and returns a node that points into it. Indexing by field or position gives child nodes
 * that carry the file name and a growing path, and the typed readers check the kind of value
 * before converting it. A failed check on a node goes through Fail, which throws with that file
 * and path.
 */
#include "engine/core/ContentFile.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/core/JsonLimits.h"
#include "engine/core/RegularFile.h"

namespace mc {

#ifndef MECHCITY_CONTENT_DIR
// Used when the build defines no path; being relative, it depends on the working directory.
#define MECHCITY_CONTENT_DIR "content"
#endif

std::filesystem::path ContentDir() {
  // A variable that is set but empty counts as unset.
  if (const char* dir = std::getenv("MECHCITY_CONTENT_DIR"); dir && *dir) return dir;
  return MECHCITY_CONTENT_DIR;
}

namespace {
// "0.5", "2000", "1e+06": short enough for a message.
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
}  // namespace

ContentNode ContentNode::Load(const std::filesystem::path& file, nlohmann::json& storage) {
  RegularFileRead read = ReadRegularFile(file, kMaxContentBytes);
  if (!read.ok()) throw ContentError(file.string() + ": cannot be read (" + read.problem + ")");
  std::string problem;
  auto doc = ParseJsonWithLimits(read.text, problem);
  if (!doc) throw ContentError(file.string() + ": " + problem);
  // The returned node and the nodes taken from it point into storage, so storage must outlive them
  // and stay unchanged while they are in use.
  storage = std::move(*doc);
  return ContentNode(&storage, file.string(), "");
}

void ContentNode::Fail(const std::string& expected) const {
  throw ContentError(file_ + ": " + (where_.empty() ? "the top level" : where_) + ": expected " +
                     expected);
}

bool ContentNode::Has(const std::string& field) const {
  return value_->is_object() && value_->contains(field);
}

ContentNode ContentNode::operator[](const std::string& field) const {
  std::string at = where_.empty() ? field : where_ + "." + field;
  if (!value_->is_object()) Fail("an object with '" + field + "'");
  auto it = value_->find(field);
  // Raised on a temporary node with the child's path, so the message names the missing field:
  // under enemies[2], a missing speed is reported as enemies[2].speed.
  if (it == value_->end()) ContentNode(value_, file_, at).Fail("a value (the field is missing)");
  return ContentNode(&*it, file_, at);
}

ContentNode ContentNode::operator[](std::size_t index) const {
  if (!value_->is_array() || index >= value_->size())
    Fail("a list with an entry " + std::to_string(index));
  return ContentNode(&(*value_)[index], file_, where_ + "[" + std::to_string(index) + "]");
}

std::size_t ContentNode::size() const {
  if (!value_->is_array()) Fail("a list");
  return value_->size();
}

int ContentNode::Int() const {
  // Judged by how the number is written: 3.0 is stored as a floating-point number and fails here,
  // though its value is whole.
  if (!value_->is_number_integer()) Fail("a whole number");
  // A number beyond the range would otherwise wrap round (4294967296 reads as 0).
  bool fits =
      value_->is_number_unsigned()
          ? value_->get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
          : value_->get<std::int64_t>() >= INT32_MIN && value_->get<std::int64_t>() <= INT32_MAX;
  if (!fits) Fail("a whole number from -2147483648 to 2147483647");
  return static_cast<int>(value_->get<std::int64_t>());
}

float ContentNode::Float() const {
  if (!value_->is_number()) Fail("a number");
  double d = value_->get<double>();
  // Checked while still a double, because a value such as 1e39 has no finite float to convert to.
  // Whole numbers are accepted here as well.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) Fail("a number of at most 3.4e38 either way");
  return static_cast<float>(d);
}

int ContentNode::Int(int min, int max) const {
  if (!value_->is_number_integer()) Fail("a whole number");
  bool inside = value_->is_number_unsigned()
                    ? value_->get<std::uint64_t>() <= static_cast<std::uint64_t>(max) && max >= 0
                    : value_->get<std::int64_t>() >= min && value_->get<std::int64_t>() <= max;
  if (!inside) Fail("a whole number from " + std::to_string(min) + " to " + std::to_string(max));
  return static_cast<int>(value_->get<std::int64_t>());
}

float ContentNode::Float(float min, float max) const {
  float v = Float();
  // Compared after narrowing to float, so 0.1 in the file meets a minimum of 0.1f exactly. Both
  // bounds are included.
  if (!(v >= min && v <= max)) Fail("a number from " + Number(min) + " to " + Number(max));
  return v;
}

bool ContentNode::Bool() const {
  if (!value_->is_boolean()) Fail("true or false");
  return value_->get<bool>();
}

std::string ContentNode::String() const {
  if (!value_->is_string()) Fail("a text");
  return value_->get<std::string>();
}

Vector3 ContentNode::Vec3() const {
  // The size is tested before the entries, since indexing a const json array past its end is
  // undefined.
  if (!value_->is_array() || value_->size() != 3 || !(*value_)[0].is_number() ||
      !(*value_)[1].is_number() || !(*value_)[2].is_number())
    Fail("[x, y, z] (three numbers)");
  // Reading through child nodes adds the range check of Float and names the part at fault, as in
  // position[1].
  return {(*this)[0].Float(), (*this)[1].Float(), (*this)[2].Float()};
}

Vector3 ContentNode::Vec3(float min, float max) const {
  Vector3 v = Vec3();
  for (int i = 0; i < 3; ++i)
    if (!(v[i] >= min && v[i] <= max))
      Fail("[x, y, z] with each part from " + Number(min) + " to " + Number(max));
  return v;
}

int ContentNode::Int(const std::string& field, int fallback) const {
  // The fallback covers a missing field, or a node that is not an object. A field that is present
  // with the wrong type, null included, still fails.
  return Has(field) ? (*this)[field].Int() : fallback;
}
float ContentNode::Float(const std::string& field, float fallback) const {
  return Has(field) ? (*this)[field].Float() : fallback;
}
bool ContentNode::Bool(const std::string& field, bool fallback) const {
  return Has(field) ? (*this)[field].Bool() : fallback;
}
std::string ContentNode::String(const std::string& field, const std::string& fallback) const {
  return Has(field) ? (*this)[field].String() : fallback;
}

}  // namespace mc
