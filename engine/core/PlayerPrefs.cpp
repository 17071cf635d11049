/*
 * Static access to the settings of the current world, with each call forwarded to its
 * SettingsStore. Nothing is cached here, so defaults, stored types and saving are the store's
 * business.
 */
#include "engine/core/PlayerPrefs.h"

#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"

namespace mc {

// Looked up anew on each call, so when another world becomes current, the same key is read from
// that world's store.
SettingsStore& PlayerPrefs::store() {
  return World::current().settings();
}

int PlayerPrefs::GetInt(const std::string& key, int d) {
  return store().GetInt(key, d);
}
float PlayerPrefs::GetFloat(const std::string& key, float d) {
  return store().GetFloat(key, d);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& d) {
  return store().GetString(key, d);
}
void PlayerPrefs::SetInt(const std::string& key, int v) {
  store().SetInt(key, v);
}
void PlayerPrefs::SetFloat(const std::string& key, float v) {
  store().SetFloat(key, v);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& v) {
  store().SetString(key, v);
}
bool PlayerPrefs::HasKey(const std::string& key) {
  return store().HasKey(key);
}
void PlayerPrefs::Save() {
  store().Save();
}

}  // namespace mc
