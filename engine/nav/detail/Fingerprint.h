#pragma once
// A 64-bit fingerprint of bytes, stable across runs and builds (std::hash is neither). Not a
// defence against tampering: it keys caches and tells a torn file from a whole one.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mc::detail {

class Fingerprint {
 public:
  void Add(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    // Eight bytes at a time, then the tail, each through a MurmurHash3-style round.
    for (; size >= 8; size -= 8, p += 8) {
      std::uint64_t w;
      std::memcpy(&w, p, 8);
      Mix(w);
    }
    for (; size > 0; --size, ++p) Mix(*p);
    Mix(0x9e3779b97f4a7c15ull ^ count_++);
  }
  template <class T>
  void Add(const T& value) {
    Add(&value, sizeof value);
  }
  std::uint64_t value() const {
    std::uint64_t h = h_;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
  }

 private:
  static std::uint64_t Rotl(std::uint64_t x, int r) { return (x << r) | (x >> (64 - r)); }
  void Mix(std::uint64_t w) {
    w *= 0x87c37b91114253d5ull;
    w = Rotl(w, 31);
    w *= 0x4cf5ad432745937full;
    h_ ^= w;
    h_ = Rotl(h_, 27) * 5 + 0x52dce729;
  }
  std::uint64_t h_ = 0xcbf29ce484222325ull;
  std::uint64_t count_ = 0;
};

}  // namespace mc::detail
