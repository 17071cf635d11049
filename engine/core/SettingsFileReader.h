#pragma once
// Reads the text of a settings file value by value, so that one bad value costs only itself:
// each top-level key holding an int-range whole number, a float-range finite number or a text is
// kept; any other value (true/false, null, a list, an object, a number out of range) is set
// aside with the reason. Nesting of any depth is skipped without building it.
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace mc {

struct SettingsFileContents {
  std::map<std::string, std::variant<int, float, std::string>> values;
  std::map<std::string, std::string> setAside;  // key -> what was wrong with its value
  std::string damage;  // the file as a whole is unusable (not JSON, not an object); empty if fine
};

class SettingsFileReader {
 public:
  static SettingsFileContents Parse(std::string_view text);
};

}  // namespace mc
