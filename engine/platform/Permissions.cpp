/*
 * Answers a permission request before Request() returns, calling `granted` once per name in list
 * order; the denial callback is not used.
 */
#include "engine/platform/Permissions.h"

namespace mc {

bool Permissions::IsGranted(const std::string&) {
  return true;
}

void Permissions::Request(const std::vector<std::string>& permissions, const Answer& granted,
                          const Answer&) {
  ++requests_;
  if (!granted) return;
  for (auto& p : permissions) granted(p);
}

}  // namespace mc
