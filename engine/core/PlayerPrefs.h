#pragma once
// The stored settings as the game sees them: values with a default on read. Writes reach the
// disk at the end of the frame in which they were made, and at quit.
#include <string>

namespace mc {

class SettingsStore;

class PlayerPrefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetInt(const std::string& key, int value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void Save();

  static SettingsStore& store();
};

}  // namespace mc
