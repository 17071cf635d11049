#pragma once
// The enabled animators or clip players, in enabling order; safe to change while being walked.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace mc::anim_detail {

template <class T>
class LiveList {
 public:
  void Add(T* item) { items_.push_back(item); }
  void Remove(T* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return;
    if (walking_)
      *it = nullptr, holes_ = true;
    else
      items_.erase(it);
  }
  // Visits the items present when the walk starts; items removed meanwhile are skipped.
  template <class Fn>
  void ForEach(Fn&& fn) {
    bool outer = !walking_;
    walking_ = true;
    std::size_t n = items_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (T* item = items_[i]) fn(item);
    if (outer) {
      walking_ = false;
      if (holes_) std::erase(items_, nullptr), holes_ = false;
    }
  }
  std::size_t size() const { return items_.size(); }

 private:
  std::vector<T*> items_;
  bool walking_ = false;
  bool holes_ = false;
};

}  // namespace mc::anim_detail
