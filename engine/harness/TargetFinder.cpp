/*
 * Turns a target string into a predicate and returns the first object that satisfies it, or null.
 * The prefix is tested first, then a slash selects path matching, and what remains is compared as
 * a plain name. Every form goes through Search, which runs Walk over the roots of the loaded
 * scenes.
 */
#include "engine/harness/TargetFinder.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace mc {

namespace {
// Depth first, parent before children. Without includeInactive an inactive object ends its whole
// branch, since nothing below it can be active in the hierarchy.
GameObject* Walk(GameObject* o, bool includeInactive,
                 const std::function<bool(GameObject*)>& match) {
  if (!includeInactive && !o->activeInHierarchy()) return nullptr;
  if (match(o)) return o;
  for (auto& c : o->children())
    if (auto* hit = Walk(c.get(), includeInactive, match)) return hit;
  return nullptr;
}

GameObject* Search(bool includeInactive, const std::function<bool(GameObject*)>& match) {
  GameObject* found = nullptr;
  World::current().ForEachLoadedScene([&](Scene& s) {
    for (auto* root : s.GetRootGameObjects()) {
      // This return leaves the callback for one scene only; later scenes are still visited, and
      // the test keeps them from overwriting the hit.
      if (found) return;
      found = Walk(root, includeInactive, match);
    }
  });
  return found;
}

// The slash check keeps a match on whole names: "Menu/Play" equals the tail of
// "Canvas/MainMenu/Play" from index 11, but index 10 holds 'n', so it is refused.
bool PathMatches(const GameObject* o, std::string_view path) {
  std::string full = o->path();
  if (full == path) return true;
  // A path may also start below the root: "MainMenu/Play" matches "Canvas/MainMenu/Play".
  return full.size() > path.size() &&
         full.compare(full.size() - path.size(), path.size(), path) == 0 &&
         full[full.size() - path.size() - 1] == '/';
}
}  // namespace

GameObject* FindTarget(std::string_view target, bool includeInactive) {
  if (target.starts_with("label:")) {
    std::string text(target.substr(6));
    return Search(false, [&](GameObject* o) {
      auto* b = o->GetComponent<Button>();
      return b && b->isActiveAndEnabled() && b->label() == text;
    });
  }
  if (target.starts_with("op:")) {
    // Only the first colon splits: "op:Buy:a:b" gives op "Buy" and arg "a:b". Without a colon,
    // substr takes the whole rest as op and arg stays empty.
    std::string_view rest = target.substr(3);
    auto colon = rest.find(':');
    std::string op(rest.substr(0, colon));
    std::string arg = colon == std::string_view::npos ? "" : std::string(rest.substr(colon + 1));
    return Search(false, [&](GameObject* o) {
      if (auto* b = o->GetComponent<Button>(); b && b->isActiveAndEnabled() && b->Binds(op, arg))
        return true;
      // A slider is matched by operation alone, so a target with an argument can only find a
      // button.
      auto* s = o->GetComponent<Slider>();
      return s && s->isActiveAndEnabled() && arg.empty() && s->Binds(op);
    });
  }
  if (target.find('/') != std::string_view::npos) {
    // Prefer an active match, so that a visible control wins over a hidden twin.
    if (auto* o = Search(false, [&](GameObject* o) { return PathMatches(o, target); })) return o;
    return includeInactive ? Search(true, [&](GameObject* o) { return PathMatches(o, target); })
                           : nullptr;
  }
  if (auto* o = Search(false, [&](GameObject* o) { return o->name == target; })) return o;
  return includeInactive ? Search(true, [&](GameObject* o) { return o->name == target; }) : nullptr;
}

}  // namespace mc
