#pragma once
// One synthesised clip kept on disk between runs. The file is a header (a tag naming the format,
// the sample rate, the sample count and a checksum of the samples, taken a machine word at a
// time so that megabytes of music check in a millisecond) and then the samples as little-endian
// 32-bit floats. Anything else found under a cache name (a torn write, same-size
// garbage, a pipe, a huge file) reads as no entry, so the clip is synthesised again.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mc::detail {

class ClipCacheFile {
 public:
  static constexpr std::size_t kHeaderBytes = 32;

  // The samples of a good entry made at `frequency`, of at most `maxSamples`.
  static std::optional<std::vector<float>> Read(const std::filesystem::path& file, int frequency,
                                                std::size_t maxSamples);
  static std::optional<std::vector<float>> Parse(std::string_view bytes, int frequency,
                                                 std::size_t maxSamples);
  // A cheap look at the header and the size, without reading the samples: the entry's sample
  // count, or nothing if it cannot be a good entry.
  static std::optional<std::size_t> LooksComplete(const std::filesystem::path& file, int frequency,
                                                  std::size_t maxSamples);

  static std::string Encode(const std::vector<float>& samples, int frequency);
  // Writes atomically (a temporary file renamed over the entry); false if it could not.
  static bool Write(const std::filesystem::path& file, const std::vector<float>& samples,
                    int frequency);
};

}  // namespace mc::detail
