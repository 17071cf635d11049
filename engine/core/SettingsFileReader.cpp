/*
 * Turns settings text into typed values in a single streaming pass, with no JSON tree built. The
 * parser calls the handler for each token, and the handler uses its depth and the last top-level
 * key to keep, set aside or ignore it. Returning false from a callback stops the parse, which
 * happens only when the whole text is unusable.
 */
#include "engine/core/SettingsFileReader.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "engine/core/JsonLimits.h"

namespace mc {

namespace {

using nlohmann::json;

// Event handler for nlohmann's streaming parser: depth 0 is outside everything, 1 inside the
// top-level object (where the keys are), 2 and more inside a value that is set aside.
class Handler {
 public:
  explicit Handler(SettingsFileContents& out) : out_(out) {}

  bool null() { return Scalar(nullptr, "null"); }
  bool boolean(bool) { return Scalar(nullptr, "true or false"); }
  // The parser reports negative whole numbers here and non-negative ones through number_unsigned,
  // so both need the int range check.
  bool number_integer(json::number_integer_t n) {
    return Whole(n >= INT32_MIN && n <= INT32_MAX, n);
  }
  bool number_unsigned(json::number_unsigned_t n) {
    return Whole(n <= static_cast<json::number_unsigned_t>(INT32_MAX),
                 static_cast<std::int64_t>(n));
  }
  // Checked before narrowing: 1e39 fits a double but not a float, so it is set aside.
  bool number_float(json::number_float_t d, const json::string_t&) {
    if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) {
      float f = static_cast<float>(d);
      return Scalar(&f, nullptr);
    }
    return Scalar(nullptr, "a number beyond the range of a float");
  }
  bool string(json::string_t& s) {
    if (depth_ == 0) return TopLevelNotAnObject();
    if (depth_ == 1) Keep(s);
    return true;
  }
  bool binary(json::binary_t&) { return Scalar(nullptr, "binary data"); }
  bool start_object(std::size_t) { return Open("an object"); }
  bool start_array(std::size_t) {
    if (depth_ == 0) return TopLevelNotAnObject();
    return Open("a list");
  }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  // Keys inside nested values are ignored. In {"a":{"b":1},"c":2}, "a" is set aside at depth 1,
  // "b" is skipped at depth 2 and "c" is kept.
  bool key(json::string_t& k) {
    if (depth_ == 1) key_ = k;
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    out_.damage = "not valid JSON (" + Excerpt(e.what(), 160) + ")";
    return false;
  }

 private:
  bool Whole(bool inRange, std::int64_t n) {
    if (!inRange) return Scalar(nullptr, "a whole number beyond -2147483648..2147483647");
    int i = static_cast<int>(n);
    if (depth_ == 0) return TopLevelNotAnObject();
    if (depth_ == 1) Keep(i);
    return true;
  }
  bool Scalar(const float* f, const char* bad) {
    if (depth_ == 0) return TopLevelNotAnObject();
    if (depth_ != 1) return true;
    if (f)
      Keep(*f);
    else
      SetAside(bad);
    return true;
  }
  // The reason is recorded before the depth rises, while key_ still names the container's own key.
  bool Open(const char* what) {
    if (depth_ == 1) SetAside(what);
    ++depth_;
    return true;
  }
  bool Close() {
    --depth_;
    return true;
  }
  template <class T>
  void Keep(T v) {
    out_.setAside.erase(key_);  // a later duplicate wins, as in any JSON reader
    out_.values[key_] = std::move(v);
  }
  // Mirror of Keep: a key is in one map at most, so {"a":1,"a":null} leaves "a" only in setAside.
  void SetAside(const char* what) {
    out_.values.erase(key_);
    out_.setAside[key_] = what;
  }
  bool TopLevelNotAnObject() {
    out_.damage = "is not a JSON object";
    return false;
  }

  SettingsFileContents& out_;
  int depth_ = 0;
  std::string key_;
};

}  // namespace

SettingsFileContents SettingsFileReader::Parse(std::string_view text) {
  SettingsFileContents out;
  Handler handler(out);
  bool ok = json::sax_parse(text, &handler);
  if (!ok && out.damage.empty()) out.damage = "not valid JSON";
  // Values read before the damage was met are dropped too, so a half-read file never passes for a
  // whole one.
  if (!out.damage.empty()) {
    out.values.clear();
    out.setAside.clear();
  }
  return out;
}

}  // namespace mc
