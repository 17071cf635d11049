#pragma once
// Makes the links of the Text on the same object pressable: one invisible button over each
// line of a link's words, kept in place as the layout changes. A press calls `onLinkClicked`
// with the address; the buttons are bound to the operation "OpenLink" with the address as its
// argument (scripts find them as op:OpenLink:URL).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace mc {

class Button;

class TextLinks : public Behaviour {
 public:
  std::function<void(const std::string& url)> onLinkClicked;

  // The buttons over the links, in reading order.
  const std::vector<Ref<Button>>& buttons() const { return buttons_; }
  // Lays the text out now and moves the buttons over its links.
  void Refresh();

  void Start() override { Refresh(); }
  void LateUpdate() override { Refresh(); }

 private:
  std::vector<Ref<Button>> buttons_;
  std::vector<std::string> urls_;
};

}  // namespace mc
