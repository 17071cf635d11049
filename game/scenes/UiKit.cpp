#include "game/scenes/UiKit.h"

namespace mc::ui {

GameObject* Canvas(const std::string& name) { return GameObject::Create(name); }

GameObject* Panel(GameObject* parent, const std::string& name, Color color) {
  auto* go = GameObject::Create(name, parent ? &parent->transform() : nullptr);
  go->AddComponent<Image>()->color = color;
  return go;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size) {
  auto* go = GameObject::Create(name, &parent->transform());
  auto* t = go->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = kInk;
  return t;
}

Button* MakeButton(GameObject* parent, const std::string& name, const std::string& caption,
                   const std::string& op, std::function<void()> fn) {
  auto* go = GameObject::Create(name, &parent->transform());
  go->AddComponent<Image>()->color = kAccent;
  auto* b = go->AddComponent<Button>();
  b->onClick.Add(op, std::move(fn));
  Label(go, "Label", caption, 30.f);
  return b;
}

}  // namespace mc::ui
