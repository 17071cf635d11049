#include "engine/platform/VideoDecoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/detail/Ffmpeg.h"

namespace mc {

using detail::Av;
using detail::AvError;

namespace {

using FormatPtr = std::unique_ptr<AVFormatContext, detail::FormatInputCloser>;
using CodecPtr = std::unique_ptr<AVCodecContext, detail::CodecContextFreer>;
using FramePtr = std::unique_ptr<AVFrame, detail::FrameFreer>;
using PacketPtr = std::unique_ptr<AVPacket, detail::PacketFreer>;

bool PictureFits(int width, int height) {
  return width <= VideoDecoder::kMaxPictureSide && height <= VideoDecoder::kMaxPictureSide;
}

std::string PictureTooLarge(int width, int height) {
  const std::string most = std::to_string(VideoDecoder::kMaxPictureSide);
  return "pictures of " + std::to_string(width) + "x" + std::to_string(height) +
         ", larger than the " + most + "x" + most + " a video may have";
}

// The containers the game's videos come in.
constexpr const char* kContainers = "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm";

// Opens the file and the decoder of its best stream of `type`.
bool OpenStream(const std::filesystem::path& file, AVMediaType type, FormatPtr& format,
                CodecPtr& codec, int& streamIndex, std::string& error) {
  // A pipe or a device named like a video would block the start for ever.
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    error = "not a regular file";
    return false;
  }
  // The file alone, read as a video container: no demuxer that opens other files or addresses
  // named inside it (playlists, concatenation lists).
  AVDictionary* options = nullptr;
  Av().av_dict_set(&options, "protocol_whitelist", "file", 0);
  Av().av_dict_set(&options, "format_whitelist", kContainers, 0);
  AVFormatContext* raw = nullptr;
  const int opened = Av().avformat_open_input(&raw, file.c_str(), nullptr, &options);
  Av().av_dict_free(&options);
  if (opened < 0) {
    error = AvError(opened);
    return false;
  }
  format.reset(raw);
  if (int r = Av().avformat_find_stream_info(raw, nullptr); r < 0) {
    error = AvError(r);
    return false;
  }
  const AVCodec* decoder = nullptr;
  streamIndex = Av().av_find_best_stream(raw, type, -1, -1, &decoder, 0);
  if (streamIndex < 0 || !decoder) {
    error = type == AVMEDIA_TYPE_VIDEO ? "no picture stream" : "no sound stream";
    return false;
  }
  codec.reset(Av().avcodec_alloc_context3(decoder));
  if (!codec) {
    error = "out of memory";
    return false;
  }
  if (int r = Av().avcodec_parameters_to_context(codec.get(), raw->streams[streamIndex]->codecpar);
      r < 0) {
    error = AvError(r);
    return false;
  }
  // Decoding stays on the game's thread: the same picture at the same time on every run.
  codec->thread_count = 1;
  if (type == AVMEDIA_TYPE_VIDEO) {
    // Checked before a picture is decoded: a small file can declare a picture of gigabytes.
    const AVCodecParameters* p = raw->streams[streamIndex]->codecpar;
    if (!PictureFits(p->width, p->height)) {
      error = PictureTooLarge(p->width, p->height);
      return false;
    }
    // And the decoder holds every later picture to it too.
    codec->max_pixels =
        static_cast<std::int64_t>(VideoDecoder::kMaxPictureSide) * VideoDecoder::kMaxPictureSide;
  }
  if (int r = Av().avcodec_open2(codec.get(), decoder, nullptr); r < 0) {
    error = std::string("cannot open the ") + decoder->name + " decoder: " + AvError(r);
    return false;
  }
  return true;
}

// Past this many broken packets in a row the file is taken as damaged beyond that point.
constexpr int kMaxBadPackets = 8;

}  // namespace

struct VideoDecoder::Impl {
  std::filesystem::path file;
  FormatPtr format;
  CodecPtr codec;
  int stream = -1;
  AVRational timeBase{1, 1};
  double startTime = 0.0;  // seconds of the first picture in the stream's clock
  double frameDuration = 1.0 / 30.0;
  double duration = 0.0;
  PacketPtr packet{Av().av_packet_alloc()};
  FramePtr current{Av().av_frame_alloc()};
  FramePtr next{Av().av_frame_alloc()};
  bool hasNext = false;
  double currentTime = 0.0, nextTime = 0.0;
  int currentIndex = -1, nextIndex = -1;
  int decodedCount = 0;
  double lastDecodedTime = 0.0;
  bool inputDone = false;  // the demuxer has no more packets (flush sent)
  bool decoderDone = false;
  std::unique_ptr<SwsContext, detail::SwsFreer> toRgba;
  std::vector<std::uint8_t> converted;  // swscale's output, in padded rows
  std::vector<std::uint8_t> rgba;
  std::string error;

  // Gives the time in the stream's clock. A picture without any timestamp is placed by counting:
  // with two pictures decoded before it at 30 per second it lies 2/30 s after `startTime`.
  // DecodeNext must therefore call this before it raises `decodedCount`.
  double TimeOf(const AVFrame* f) const {
    std::int64_t ts = f->best_effort_timestamp;
    if (ts == AV_NOPTS_VALUE) ts = f->pts;
    if (ts == AV_NOPTS_VALUE) return startTime + decodedCount * frameDuration;
    return static_cast<double>(ts) * av_q2d(timeBase);
  }

  // Decodes the picture after the current one into `next`. False when there is none.
  bool DecodeNext() {
    hasNext = false;
    int badPackets = 0;
    while (!decoderDone) {
      int r = Av().avcodec_receive_frame(codec.get(), next.get());
      if (r == 0) {
        nextTime = TimeOf(next.get()) - startTime;
        nextIndex = decodedCount++;
        lastDecodedTime = nextTime;
        hasNext = true;
        return true;
      }
      if (r == AVERROR_EOF) {
        decoderDone = true;
        // The index promised more pictures than the file holds: it broke off.
        if (error.empty() && duration > 0.0 && lastDecodedTime + frameDuration * 1.5 < duration)
          error = "the file breaks off after " + std::to_string(decodedCount) + " pictures";
        break;
      }
      if (r != AVERROR(EAGAIN)) {
        error = "decoding stopped: " + AvError(r);
        decoderDone = true;
        break;
      }
      if (inputDone) {
        decoderDone = true;
        break;
      }
      int read = Av().av_read_frame(format.get(), packet.get());
      if (read < 0) {
        if (read != AVERROR_EOF) error = "the file breaks off: " + AvError(read);
        inputDone = true;
        Av().avcodec_send_packet(codec.get(), nullptr);  // flush what the decoder holds
        continue;
      }
      if (packet->stream_index == stream) {
        int sent = Av().avcodec_send_packet(codec.get(), packet.get());
        if (sent < 0 && sent != AVERROR(EAGAIN)) {
          // A broken packet: the decoder conceals single ones; a run of them ends the video.
          if (++badPackets > kMaxBadPackets) {
            error = "too many broken pictures: " + AvError(sent);
            inputDone = decoderDone = true;
          }
        } else {
          badPackets = 0;
        }
      }
      Av().av_packet_unref(packet.get());
    }
    return false;
  }

  // Requires a filled `next`. Swapping moves no pixels, and the old picture left in `next` is
  // released when the decoder writes there again.
  void Promote() {
    std::swap(current, next);
    currentTime = nextTime;
    currentIndex = nextIndex;
    hasNext = false;
  }

  bool ConvertCurrent() {
    AVFrame* f = current.get();
    if (!PictureFits(f->width, f->height) || f->width <= 0 || f->height <= 0) return false;
    toRgba.reset(Av().sws_getCachedContext(
        toRgba.release(), f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width,
        f->height, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!toRgba) return false;
    // swscale's vector code may write past the end of a row: it gets rows padded to 64 bytes and
    // a spare row, and the picture is copied out of them.
    const std::size_t row = static_cast<std::size_t>(f->width) * 4;
    const std::size_t padded = (row + 63) & ~static_cast<std::size_t>(63);
    converted.resize(padded * (static_cast<std::size_t>(f->height) + 1));
    std::uint8_t* dst[1] = {converted.data()};
    const int dstStride[1] = {static_cast<int>(padded)};
    Av().sws_scale(toRgba.get(), f->data, f->linesize, 0, f->height, dst, dstStride);
    rgba.resize(row * static_cast<std::size_t>(f->height));
    for (int y = 0; y < f->height; ++y)
      std::memcpy(rgba.data() + row * y, converted.data() + padded * y, row);
    return true;
  }
};

VideoDecoder::VideoDecoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
VideoDecoder::~VideoDecoder() = default;

std::unique_ptr<VideoDecoder> VideoDecoder::Open(const std::filesystem::path& file,
                                                 std::string& error) {
  if (!detail::OpenFfmpeg(error)) return nullptr;
  auto impl = std::make_unique<Impl>();
  Impl& m = *impl;
  m.file = file;
  if (!OpenStream(file, AVMEDIA_TYPE_VIDEO, m.format, m.codec, m.stream, error)) return nullptr;
  if (!m.packet || !m.current || !m.next) {
    error = "out of memory";
    return nullptr;
  }
  AVStream* s = m.format->streams[m.stream];
  m.timeBase = s->time_base;
  AVRational rate = Av().av_guess_frame_rate(m.format.get(), s, nullptr);
  if (rate.num > 0 && rate.den > 0) m.frameDuration = av_q2d(av_inv_q(rate));
  if (m.codec->width <= 0 || m.codec->height <= 0) {
    error = "the pictures have no size";
    return nullptr;
  }
  if (!m.DecodeNext()) {
    error = m.error.empty() ? "no picture could be decoded" : m.error;
    return nullptr;
  }
  // Times count from the first picture, whatever the container's clock starts at.
  m.startTime = m.nextTime;
  m.nextTime = 0.0;
  m.Promote();
  if (!m.ConvertCurrent()) {
    error = "the pictures cannot be converted";
    return nullptr;
  }
  double container =
      m.format->duration > 0 ? static_cast<double>(m.format->duration) / AV_TIME_BASE : 0.0;
  double stream = s->duration > 0 ? static_cast<double>(s->duration) * av_q2d(s->time_base) : 0.0;
  // The pictures' own length: the container's may include a longer sound track.
  m.duration = std::max(stream > 0.0 ? stream : container - m.startTime, m.frameDuration);
  m.DecodeNext();
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(impl)));
}

int VideoDecoder::width() const {
  return impl_->current->width;
}
int VideoDecoder::height() const {
  return impl_->current->height;
}
double VideoDecoder::duration() const {
  return impl_->duration;
}
const std::vector<std::uint8_t>& VideoDecoder::picture() const {
  return impl_->rgba;
}
int VideoDecoder::pictureIndex() const {
  return impl_->currentIndex;
}
double VideoDecoder::pictureTime() const {
  return impl_->currentTime;
}
const std::string& VideoDecoder::error() const {
  return impl_->error;
}

// Moves forward only; an earlier time changes nothing, and going back takes Rewind. At 30 pictures
// per second, a step from 0 to 0.1 s promotes pictures 1, 2 and 3 and converts just the third.
bool VideoDecoder::AdvanceTo(double seconds) {
  Impl& m = *impl_;
  bool changed = false;
  // A hair of slack: a picture due at 1/30 s shows at the frame that reaches 1/30 s.
  while (m.hasNext && m.nextTime <= seconds + 1e-6) {
    // Promote must come first, since DecodeNext overwrites `next`.
    m.Promote();
    changed = true;
    m.DecodeNext();
  }
  if (changed && !m.ConvertCurrent()) {
    m.error = "the pictures cannot be converted";
    // Dropping the lookahead makes later calls do nothing and lets EndedAt report the end.
    m.hasNext = false;
    m.decoderDone = true;
  }
  return changed;
}

bool VideoDecoder::EndedAt(double seconds) const {
  const Impl& m = *impl_;
  if (m.hasNext) return false;
  // An intact video holds its last picture until the full duration. A damaged one ends one picture
  // length after the last good picture: with that at 4 s of 10 and 30 per second, at about 4.033
  // s.
  double end = m.error.empty() ? std::max(m.duration, m.currentTime + m.frameDuration)
                               : m.currentTime + m.frameDuration;
  return seconds + 1e-6 >= end;
}

bool VideoDecoder::Rewind() {
  Impl& m = *impl_;
  AVStream* s = m.format->streams[m.stream];
  std::int64_t start = s->start_time != AV_NOPTS_VALUE ? s->start_time : 0;
  if (Av().av_seek_frame(m.format.get(), m.stream, start, AVSEEK_FLAG_BACKWARD) < 0) return false;
  Av().avcodec_flush_buffers(m.codec.get());
  m.inputDone = m.decoderDone = false;
  m.decodedCount = 0;
  m.lastDecodedTime = 0.0;
  m.error.clear();
  if (!m.DecodeNext()) return false;
  m.Promote();
  m.ConvertCurrent();
  m.DecodeNext();
  return true;
}

bool VideoDecoder::DecodeSound(const std::filesystem::path& file, int frequency, DecodedSound& out,
                               std::string& error) {
  out = DecodedSound{};
  if (!detail::OpenFfmpeg(error)) return false;
  FormatPtr format;
  CodecPtr codec;
  int stream = -1;
  if (!OpenStream(file, AVMEDIA_TYPE_AUDIO, format, codec, stream, error)) return false;
  const int channels = codec->ch_layout.nb_channels >= 2 ? 2 : 1;
  AVChannelLayout layout;
  Av().av_channel_layout_default(&layout, channels);
  SwrContext* rawSwr = nullptr;
  int r =
      Av().swr_alloc_set_opts2(&rawSwr, &layout, AV_SAMPLE_FMT_FLT, frequency, &codec->ch_layout,
                               codec->sample_fmt, codec->sample_rate, 0, nullptr);
  std::unique_ptr<SwrContext, detail::SwrFreer> swr(rawSwr);
  if (r < 0 || (r = Av().swr_init(swr.get())) < 0) {
    error = "no resampler for the sound: " + AvError(r);
    return false;
  }
  PacketPtr packet{Av().av_packet_alloc()};
  FramePtr frame{Av().av_frame_alloc()};
  std::vector<float>& pcm = out.samples;
  auto convert = [&](const AVFrame* f) {
    int room = Av().swr_get_out_samples(swr.get(), f ? f->nb_samples : 0);
    if (room <= 0) return true;
    std::size_t at = pcm.size();
    pcm.resize(at + static_cast<std::size_t>(room) * channels);
    auto* dst = reinterpret_cast<std::uint8_t*>(pcm.data() + at);
    int got = Av().swr_convert(swr.get(), &dst, room,
                               f ? const_cast<const std::uint8_t**>(f->extended_data) : nullptr,
                               f ? f->nb_samples : 0);
    if (got < 0) return false;
    pcm.resize(at + static_cast<std::size_t>(got) * channels);
    return true;
  };
  auto drain = [&]() {
    for (;;) {
      int got = Av().avcodec_receive_frame(codec.get(), frame.get());
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
      if (got < 0) return false;
      if (!convert(frame.get())) return false;
    }
  };
  while (Av().av_read_frame(format.get(), packet.get()) >= 0) {
    if (packet->stream_index == stream) {
      Av().avcodec_send_packet(codec.get(), packet.get());  // a broken packet is only a gap
      if (!drain()) {
        Av().av_packet_unref(packet.get());
        break;
      }
    }
    Av().av_packet_unref(packet.get());
  }
  Av().avcodec_send_packet(codec.get(), nullptr);
  drain();
  convert(nullptr);  // what the resampler still holds
  if (pcm.empty()) {
    error = "the sound track holds nothing";
    return false;
  }
  // A float track may hold anything; the mixer is promised full scale at most.
  for (float& v : pcm) v = std::isfinite(v) ? std::clamp(v, -1.f, 1.f) : 0.f;
  out.channels = channels;
  out.frequency = frequency;
  return true;
}

}  // namespace mc
