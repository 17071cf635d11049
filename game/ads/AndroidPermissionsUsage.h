#pragma once
// The storage permissions the advertising platform once needed. On a desktop every permission is
// held, so the check passes and nothing is asked.
#include <string>

namespace mc {

class AndroidPermissionsUsage {
 public:
  static AndroidPermissionsUsage* Instance();

  const std::string writeStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
  const std::string readStorage = "android.permission.READ_EXTERNAL_STORAGE";

  bool CheckPermissions() const;
  void AskForGrantPermissions();
  void InitiatePermissionsUsage();
};

}  // namespace mc
