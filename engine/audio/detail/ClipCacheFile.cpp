/*
 * Turns a clip's float samples into a self-checking byte string and back, and moves that string to
 * and from disk. Write stores what Encode builds, and Read hands the bytes of a file to Parse,
 * which checks the header, the size, the checksum and the sample range in that order, cheapest
 * first. LooksComplete stops after the header and the size, so an entry it accepts can still be
 * refused by Read. Both ways in go through ReadHeader and so accept the same headers. No state is
 * kept between calls.
 */
#include "engine/audio/detail/ClipCacheFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "engine/core/RegularFile.h"

namespace mc::detail {

namespace {

static_assert(std::endian::native == std::endian::little, "the cache stores little-endian floats");

// 02: the checksum is taken by words (01 took it byte by byte; such entries are made again).
constexpr char kTag[8] = {'M', 'C', 'C', 'L', 'I', 'P', '0', '2'};

// Follows the 8-byte tag on disk: frequency at byte 8, channels at 12, samples at 16 and checksum
// at 24, which ends at byte 32 (kHeaderBytes). Encode and ReadHeader each spell out this layout,
// so a changed field has to change in both.
struct Header {
  std::uint32_t frequency = 0;
  std::uint32_t channels = 0;
  std::uint64_t samples = 0;
  std::uint64_t checksum = 0;
};

template <class T>
T Get(std::string_view bytes, std::size_t at) {
  T v;
  // Copied rather than cast, since `bytes` need not be aligned for T. There is no bounds check:
  // the caller makes sure that `at` + sizeof(T) lies within `bytes`.
  std::memcpy(&v, bytes.data() + at, sizeof v);
  return v;
}

// Four lanes over 8-byte words, so that their multiplies overlap, each a multiply-rotate round
// (every changed word changes its lane: the round is a bijection of the lane); the lanes folded
// and the tail of under 32 bytes taken byte by byte (FNV-1a).
std::uint64_t Checksum(std::string_view bytes) {
  constexpr std::uint64_t kP1 = 0x9E3779B185EBCA87ull, kP2 = 0xC2B2AE3D27D4EB4Full;
  std::uint64_t lane[4] = {kP1, kP2, ~kP1, ~kP2};
  std::size_t i = 0;
  // A payload of 25 samples is 100 bytes: three rounds take 96 of them and the byte loop below
  // takes the last 4.
  for (; i + 32 <= bytes.size(); i += 32)
    for (int k = 0; k < 4; ++k)
      lane[k] = std::rotl(lane[k] + Get<std::uint64_t>(bytes, i + 8 * k) * kP2, 31) * kP1;
  std::uint64_t h = std::rotl(lane[0], 1) + std::rotl(lane[1], 7) + std::rotl(lane[2], 12) +
                    std::rotl(lane[3], 18);
  for (; i < bytes.size(); ++i) h = (h ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
  return h ^ bytes.size();
}

std::optional<Header> ReadHeader(std::string_view bytes, int frequency, std::size_t maxSamples) {
  if (bytes.size() < ClipCacheFile::kHeaderBytes || std::memcmp(bytes.data(), kTag, 8) != 0)
    return std::nullopt;
  Header h{Get<std::uint32_t>(bytes, 8), Get<std::uint32_t>(bytes, 12),
           Get<std::uint64_t>(bytes, 16), Get<std::uint64_t>(bytes, 24)};
  // Bounding the count here, before a caller multiplies it by sizeof(float), keeps a garbage count
  // from wrapping the size comparison or asking for a huge vector.
  if (h.frequency != static_cast<std::uint32_t>(frequency) || h.channels != 1 || h.samples == 0 ||
      h.samples > maxSamples)
    return std::nullopt;
  return h;
}

std::size_t MaxBytes(std::size_t maxSamples) {
  return ClipCacheFile::kHeaderBytes + maxSamples * sizeof(float);
}

}  // namespace

std::optional<std::vector<float>> ClipCacheFile::Parse(std::string_view bytes, int frequency,
                                                       std::size_t maxSamples) {
  auto h = ReadHeader(bytes, frequency, maxSamples);
  // The size must match exactly, neither short nor long: 1000 samples need 32 + 4000 = 4032 bytes.
  // This also makes the copy below fill the vector exactly.
  if (!h || bytes.size() != kHeaderBytes + h->samples * sizeof(float)) return std::nullopt;
  std::string_view payload = bytes.substr(kHeaderBytes);
  if (Checksum(payload) != h->checksum) return std::nullopt;
  std::vector<float> samples(h->samples);
  std::memcpy(samples.data(), payload.data(), payload.size());
  // A clip is never louder than full scale: anything else would play as noise.
  bool loud = false;  // or not a number
  // The comparison is negated so that NaN, for which every ordered comparison is false, counts as
  // loud too.
  for (float s : samples) loud |= !(std::fabs(s) <= 1.f);
  if (loud) return std::nullopt;
  return samples;
}

std::optional<std::vector<float>> ClipCacheFile::Read(const std::filesystem::path& file,
                                                      int frequency, std::size_t maxSamples) {
  RegularFileRead read = ReadRegularFile(file, MaxBytes(maxSamples));
  if (!read.ok()) return std::nullopt;
  return Parse(read.text, frequency, maxSamples);
}

std::optional<std::size_t> ClipCacheFile::LooksComplete(const std::filesystem::path& file,
                                                        int frequency, std::size_t maxSamples) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a pipe; the S_ISREG test
  // then turns the pipe away before anything is read.
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  char head[kHeaderBytes];
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            ::read(fd, head, sizeof head) == static_cast<ssize_t>(sizeof head);
  ::close(fd);
  if (!ok) return std::nullopt;
  auto h = ReadHeader(std::string_view(head, sizeof head), frequency, maxSamples);
  if (!h || static_cast<std::uintmax_t>(info.st_size) != kHeaderBytes + h->samples * sizeof(float))
    return std::nullopt;
  return static_cast<std::size_t>(h->samples);
}

std::string ClipCacheFile::Encode(const std::vector<float>& samples, int frequency) {
  std::string payload(samples.size() * sizeof(float), '\0');
  if (!samples.empty()) std::memcpy(payload.data(), samples.data(), payload.size());
  Header h{static_cast<std::uint32_t>(frequency), 1, samples.size(), Checksum(payload)};
  std::string out(kTag, sizeof kTag);
  out.append(reinterpret_cast<const char*>(&h.frequency), 4);
  out.append(reinterpret_cast<const char*>(&h.channels), 4);
  out.append(reinterpret_cast<const char*>(&h.samples), 8);
  out.append(reinterpret_cast<const char*>(&h.checksum), 8);
  return out + payload;
}

bool ClipCacheFile::Write(const std::filesystem::path& file, const std::vector<float>& samples,
                          int frequency) {
  // ReadHeader refuses a count of zero, so an empty clip could not be read back.
  if (file.empty() || samples.empty()) return false;
  std::error_code ec;
  // The error is not looked at here: without the folder the stream fails to open, and the check
  // after the write catches that.
  std::filesystem::create_directories(file.parent_path(), ec);
  // Several runs may fill the cache at once: each writes its own file, then renames it.
  std::filesystem::path tmp = file;
  // With process id 812, "a.clip" is first written as "a.clip.tmp812". It sits beside the entry,
  // so the rename stays within one file system.
  tmp += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    std::string bytes = Encode(samples, frequency);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::filesystem::rename(tmp, file, ec);
  if (ec) std::filesystem::remove(tmp, ec);
  return !ec;
}

}  // namespace mc::detail
