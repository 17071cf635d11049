#pragma once
// The enabled components of one kind, in the order they were enabled: what a system walks
// every frame (cameras, lights, renderers, colliders, buttons...). Members may join or leave
// while the list is being walked; a walk visits the members present when it starts and skips
// those that left meanwhile.
//
// Each member keeps a LiveList<T>::Slot, its place in the list: leaving needs no search, a
// member that is destroyed leaves by itself, and a list that goes first lets its members go.
//
//   void Camera::OnEnable() { world().Live<Camera>().Add(this, live_); }
//   void Camera::OnDisable() { live_.Leave(); }
#include <cstddef>
#include <vector>

namespace mc {

template <class T>
class LiveList {
 public:
  class Slot {
   public:
    Slot() = default;
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    ~Slot() { Leave(); }

    bool joined() const { return list_ != nullptr; }
    void Leave() {
      if (list_) list_->Remove(*this);
    }

   private:
    friend class LiveList;
    LiveList* list_ = nullptr;
    std::size_t index_ = 0;
  };

  LiveList() = default;
  LiveList(const LiveList&) = delete;
  LiveList& operator=(const LiveList&) = delete;
  ~LiveList() {
    for (Entry& e : entries_)
      if (e.slot) e.slot->list_ = nullptr;
  }

  // Adds `item` at the end. A slot already in this list keeps its place; one in another list
  // leaves that one first.
  void Add(T* item, Slot& slot) {
    if (slot.list_ == this) return;
    slot.Leave();
    slot.list_ = this;
    slot.index_ = entries_.size();
    entries_.push_back(Entry{item, &slot});
    ++count_;
  }

  // Calls fn(T*) for each member, in order.
  template <class Fn>
  void ForEach(Fn&& fn) {
    Walk walk(*this);
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (T* item = entries_[i].item) fn(item);
  }

  // The members in order, as a copy that stays valid while members come and go.
  std::vector<T*> Items() const {
    std::vector<T*> out;
    out.reserve(count_);
    for (const Entry& e : entries_)
      if (e.item) out.push_back(e.item);
    return out;
  }
  // The first member in order for which pred(T*) holds, or null. `pred` must not add or remove.
  template <class Pred>
  T* Find(Pred&& pred) const {
    for (const Entry& e : entries_)
      if (e.item && pred(e.item)) return e.item;
    return nullptr;
  }
  // The most recently added member, or null.
  T* Last() const {
    for (std::size_t i = entries_.size(); i-- > 0;)
      if (entries_[i].item) return entries_[i].item;
    return nullptr;
  }
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }

 private:
  struct Entry {
    T* item;
    Slot* slot;
  };
  // Holes left during a walk are closed when the outermost walk ends.
  struct Walk {
    explicit Walk(LiveList& l) : list(l) { ++list.walks_; }
    ~Walk() {
      if (--list.walks_ == 0) list.Tidy();
    }
    LiveList& list;
  };

  void Remove(Slot& slot) {
    entries_[slot.index_] = Entry{nullptr, nullptr};
    slot.list_ = nullptr;
    --count_;
    ++holes_;
    if (walks_ == 0) Tidy();
  }
  // Drops trailing holes at once and closes the others once they outnumber the members, so
  // leaving costs O(1) amortised and the order is kept.
  void Tidy() {
    while (!entries_.empty() && !entries_.back().item) {
      entries_.pop_back();
      --holes_;
    }
    if (holes_ == 0 || holes_ <= count_) return;
    std::size_t out = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (!entries_[i].item) continue;
      entries_[i].slot->index_ = out;
      entries_[out++] = entries_[i];
    }
    entries_.resize(out);
    holes_ = 0;
  }

  std::vector<Entry> entries_;
  std::size_t count_ = 0;
  std::size_t holes_ = 0;
  int walks_ = 0;
};

}  // namespace mc
