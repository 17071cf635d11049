#pragma once
// Strict readers of content fields: a misspelt or outdated field is an error, not ignored.
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/ContentFile.h"

namespace mc {

// Fails unless `node` is an object whose fields are all in `allowed`, naming the first other.
void ExpectOnlyFields(const ContentNode& node, const std::vector<std::string_view>& allowed);
inline void ExpectOnlyFields(const ContentNode& node,
                             std::initializer_list<std::string_view> allowed) {
  ExpectOnlyFields(node, std::vector<std::string_view>(allowed));
}

// A colour [r, g, b] with components 0 to 1.
Color ColorOf(const ContentNode& n);

}  // namespace mc
