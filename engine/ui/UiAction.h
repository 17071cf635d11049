#pragma once
// What a button or slider calls. Every binding records the name of the game operation it calls
// (and its argument, if any), so that tools and the harness can find a control by what it does.
#include <functional>
#include <string>
#include <vector>

namespace mc {

struct UiBinding {
  std::string op;   // e.g. "OnClickYes", "LevelCardClicked"
  std::string arg;  // e.g. "3"; empty when the operation takes none
  std::function<void()> fn;
};

class UiAction {
 public:
  void Add(std::string op, std::function<void()> fn);
  void Add(std::string op, std::string arg, std::function<void()> fn);
  template <class T>
  void Add(std::string op, T* target, void (T::*method)()) {
    Add(std::move(op), [target, method] { (target->*method)(); });
  }
  void Clear() { bindings_.clear(); }
  // Calls every binding in the order added.
  void Invoke() const;
  bool Binds(const std::string& op, const std::string& arg = "") const;
  const std::vector<UiBinding>& bindings() const { return bindings_; }

 private:
  std::vector<UiBinding> bindings_;
};

}  // namespace mc
