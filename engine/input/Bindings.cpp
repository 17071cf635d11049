#include "engine/input/Bindings.h"

#include <algorithm>
#include <cctype>

namespace mc {

BindingTable& Bindings() {
  // Empty until the game installs its own table.
  static BindingTable table;
  return table;
}

const ButtonBinding* FindButtonBinding(std::string_view name) {
  for (auto& b : Bindings().buttons)
    if (b.name.size() == name.size() &&
        std::equal(name.begin(), name.end(), b.name.begin(), [](char x, char y) {
          return std::tolower(static_cast<unsigned char>(x)) ==
                 std::tolower(static_cast<unsigned char>(y));
        }))
      return &b;
  return nullptr;
}

}  // namespace mc
