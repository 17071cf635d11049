#pragma once
// 16-bit PCM WAV files, for listening to captured output and for tests.
#include <filesystem>
#include <vector>

namespace mc {

// `samples` interleaved, -1..1 (clipped). False, with a logged warning, when it cannot be written.
bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int channels,
              int frequency);

struct WavData {
  std::vector<float> samples;
  int channels = 0;
  int frequency = 0;
};
// Reads a file written by WriteWav (16-bit PCM); false if it is not one.
bool ReadWav(const std::filesystem::path& file, WavData& out);

}  // namespace mc
