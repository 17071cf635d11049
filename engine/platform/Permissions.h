#pragma once
// The device permission service. A desktop has no run-time permissions: every permission is
// held, and a request is answered "granted" for each name.
#include <functional>
#include <string>
#include <vector>

namespace mc {

class Permissions {
 public:
  using Answer = std::function<void(const std::string& permission)>;

  static bool isAndroid() { return false; }
  static bool IsGranted(const std::string& permission);
  static void Request(const std::vector<std::string>& permissions, const Answer& granted,
                      const Answer& denied);
  static int requestCount() { return requests_; }

 private:
  static inline int requests_ = 0;
};

}  // namespace mc
