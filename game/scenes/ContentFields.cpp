/*
 * Shared checks for readers of content files, which report a mistake on the node where it was
 * found. Missing fields pass here; only unknown ones are refused.
 */
#include "game/scenes/ContentFields.h"

#include <algorithm>
#include <string>

namespace mc {

void ExpectOnlyFields(const ContentNode& node, const std::vector<std::string_view>& allowed) {
  std::string known;
  // Joined up front because both failures quote it: "body" and "trim" give "body, trim".
  for (auto a : allowed) known += (known.empty() ? "" : ", ") + std::string(a);
  if (!node.json().is_object()) node.Fail("an object with the fields " + known);
  for (auto it = node.json().begin(); it != node.json().end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
      node[it.key()].Fail("only the fields " + known);
}

Color ColorOf(const ContentNode& n) {
  if (n.size() != 3) n.Fail("a colour [r, g, b] with components 0 to 1");
  Vector3 c = n.Vec3();
  for (int i = 0; i < 3; ++i)
    if (c[i] < 0.f || c[i] > 1.f) n.Fail("a colour [r, g, b] with components 0 to 1");
  return {c.x, c.y, c.z, 1.f};
}

}  // namespace mc
