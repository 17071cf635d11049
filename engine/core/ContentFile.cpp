#include "engine/core/ContentFile.h"

#include <cstdlib>
#include <fstream>

namespace mc {

#ifndef MECHCITY_CONTENT_DIR
#define MECHCITY_CONTENT_DIR "content"
#endif

std::filesystem::path ContentDir() {
  if (const char* dir = std::getenv("MECHCITY_CONTENT_DIR"); dir && *dir) return dir;
  return MECHCITY_CONTENT_DIR;
}

ContentNode ContentNode::Load(const std::filesystem::path& file, nlohmann::json& storage) {
  std::ifstream in(file);
  if (!in) throw ContentError(file.string() + ": cannot be read");
  try {
    storage = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    throw ContentError(file.string() + ": not valid JSON (" + e.what() + ")");
  }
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
  if (!value_->is_number_integer()) Fail("a whole number");
  return value_->get<int>();
}

float ContentNode::Float() const {
  if (!value_->is_number()) Fail("a number");
  return value_->get<float>();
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
  if (!value_->is_array() || value_->size() != 3 || !(*value_)[0].is_number() ||
      !(*value_)[1].is_number() || !(*value_)[2].is_number())
    Fail("[x, y, z] (three numbers)");
  return {(*value_)[0].get<float>(), (*value_)[1].get<float>(), (*value_)[2].get<float>()};
}

int ContentNode::Int(const std::string& field, int fallback) const {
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
