#pragma once
// Small helpers the scene builders use to put screens together.
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace mc::ui {

// The game's palette.
inline constexpr Color kNight{0.05f, 0.07f, 0.12f, 1.f};
inline constexpr Color kPanel{0.10f, 0.14f, 0.22f, 0.96f};
inline constexpr Color kAccent{1.f, 0.62f, 0.10f, 1.f};
inline constexpr Color kInk{0.95f, 0.96f, 1.f, 1.f};

GameObject* Canvas(const std::string& name = "Canvas");
GameObject* Panel(GameObject* parent, const std::string& name, Color color = kPanel);
Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size = 28.f);
// A button with a caption, bound to the named operation.
Button* MakeButton(GameObject* parent, const std::string& name, const std::string& caption,
                   const std::string& op, std::function<void()> fn);

}  // namespace mc::ui
