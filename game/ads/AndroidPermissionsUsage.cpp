/*
 * Asks for the storage permissions on Android; elsewhere the check passes at once, so a caller
 * that checks first asks for nothing.
 */
#include "game/ads/AndroidPermissionsUsage.h"

#include "engine/core/Log.h"
#include "engine/platform/Permissions.h"

namespace mc {

AndroidPermissionsUsage* AndroidPermissionsUsage::Instance() {
  static AndroidPermissionsUsage instance;
  return &instance;
}

bool AndroidPermissionsUsage::CheckPermissions() const {
  if (!Permissions::isAndroid()) return true;
  // Write access alone decides the check, while a request names both permissions.
  return Permissions::IsGranted(writeStorage);
}

void AndroidPermissionsUsage::AskForGrantPermissions() {
  Permissions::Request(
      {writeStorage, readStorage}, [](const std::string&) { Log::Debug("permissions granted"); },
      [](const std::string&) { Log::Debug("permissions denied"); });
}

void AndroidPermissionsUsage::InitiatePermissionsUsage() {
  if (!CheckPermissions()) AskForGrantPermissions();
}

}  // namespace mc
