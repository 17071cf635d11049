#pragma once
// The settings' controls panel: the actions the player may move to another key, each showing
// its key and pad button. Select one, then press its new key; Escape, a pad button or a second
// press on the row cancels. A key that another listed action has swaps the two; a key that
// anything else uses is refused with a line naming what has it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace mc {

class KeyBindingsPanel : public Behaviour {
 public:
  // One line of the panel, filled in by the scene.
  struct Row {
    std::string action;  // a changeable action of the control scheme
    Ref<Button> button;
    Ref<Text> keyText;
    Ref<Text> padText;
  };
  std::vector<Row> rows;
  Ref<Text> hintText;
  Ref<Text> messageText;
  Color rowColor = Color::White();
  Color capturingColor = Color::White();
  Color goodColor = Color::White();
  Color refusedColor = Color::White();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The settings' controls button.
  void Open();
  void RebindClicked(const std::string& action);
  void ResetClicked();
  void BackClicked();
  // The action waiting for its new key, or empty.
  const std::string& capturing() const { return capturing_; }

  // "LB", "Start", "D-pad up": what the pad's own markings call a button.
  static std::string PadLabel(PadButton b);

 private:
  void Refresh();
  void StopCapture();
  void Apply(Key key);
  void Say(const std::string& line, const Color& color);

  std::string capturing_;
  std::uint64_t captureFrame_ = 0;
};

}  // namespace mc
