/*
 * Rejects a content node that is not an object, or the first key outside the allowed list, failing
 * at that key's own node.
 */
#include "game/scenes/ContentFields.h"

#include <algorithm>
#include <string>

namespace mc {

void ExpectOnlyFields(const ContentNode& node, const std::vector<std::string_view>& allowed) {
  std::string known;
  for (auto a : allowed) known += (known.empty() ? "" : ", ") + std::string(a);
  if (!node.json().is_object()) node.Fail("an object with the fields " + known);
  // An empty object passes, as no field is required here.
  for (auto it = node.json().begin(); it != node.json().end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
      node[it.key()].Fail("only the fields " + known);
}

}  // namespace mc
