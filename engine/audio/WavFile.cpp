/*
 * Converts float samples to 16-bit PCM WAV bytes and back. The writer builds the whole file in
 * memory and saves it with one write; the reader loads the whole file and walks its chunks until
 * it meets the sample data. Both go through small helpers that handle integers byte by byte, so
 * the format's little-endian order holds whatever the machine's own byte order.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/core/Log.h"

namespace mc {
namespace {

void Put32(std::vector<char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void Put16(std::vector<char>& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
std::uint32_t Get32(const char* p) {
  std::uint32_t v = 0;
  // The unsigned cast stops a byte such as 0x80 from sign-extending and filling the upper bits
  // with ones.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}
std::uint16_t Get16(const char* p) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) |
                                    (static_cast<unsigned char>(p[1]) << 8));
}

}  // namespace

bool WriteWav(const std::filesystem::path& file, const std::vector<float>& samples, int channels,
              int frequency) {
  std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<char> out;
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out the first 8 bytes of the file: the 44-byte header less 8 gives 36.
  Put32(out, 36 + dataBytes);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<std::uint16_t>(channels));
  Put32(out, static_cast<std::uint32_t>(frequency));
  Put32(out, static_cast<std::uint32_t>(frequency * channels * 2));
  Put16(out, static_cast<std::uint16_t>(channels * 2));
  Put16(out, 16);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  Put32(out, dataBytes);
  for (float s : samples) {
    float c = std::clamp(s, -1.f, 1.f);
    // Scaling by 32767 keeps both ends symmetric: 1 becomes 32767, -1 becomes -32767, and ReadWav
    // divides by the same number.
    Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.f))));
  }
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  if (f) f.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!f) {
    Log::Warning("Audio: could not write " + file.string());
    return false;
  }
  return true;
}

bool ReadWav(const std::filesystem::path& file, WavData& out) {
  std::ifstream f(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
    return false;
  std::size_t pos = 12;
  int bits = 0;
  while (pos + 8 <= bytes.size()) {
    const char* chunk = bytes.data() + pos;
    std::uint32_t size = Get32(chunk + 4);
    if (pos + 8 + size > bytes.size()) return false;
    if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
      if (Get16(chunk + 8) != 1) return false;
      out.channels = Get16(chunk + 10);
      out.frequency = static_cast<int>(Get32(chunk + 12));
      bits = Get16(chunk + 22);
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // bits is still 0 when the data chunk comes before a fmt chunk, so that order is refused
      // too.
      if (bits != 16 || out.channels <= 0) return false;
      out.samples.resize(size / 2);
      for (std::size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = static_cast<std::int16_t>(Get16(chunk + 8 + 2 * i)) / 32767.f;
      return true;
    }
    // Chunks are padded to an even length: a size of 5 moves on by 8 + 5 + 1 = 14 bytes.
    pos += 8 + size + (size & 1);
  }
  return false;
}

}  // namespace mc
