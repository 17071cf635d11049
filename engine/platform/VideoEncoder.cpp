/*
 * Writes RGBA pictures and optional float sound into an MP4 file with FFmpeg, as MPEG-4 video and
 * AAC audio. Create sets up both encoders and writes the header, AddFrame and AddAudio feed them
 * in any interleaving, and Finish flushes them, closes the file and gives it its final name.
 * Pictures and sound both pass through Impl::Encode, which drains the encoder into the muxer. The
 * first error is kept in Impl and blocks all later work. Without a successful Finish, destruction
 * deletes the partial file.
 */
#include "engine/platform/VideoEncoder.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/platform/detail/Ffmpeg.h"

namespace mc {

using detail::Av;
using detail::AvError;

struct VideoEncoder::Impl {
  VideoEncoderOptions options;
  std::filesystem::path file, partFile;
  AVFormatContext* out = nullptr;
  bool finished = false;
  std::string error;

  // One track. The stream belongs to the format context and goes with it; codec and frame are
  // owned here. nextPts counts in ticks of the codec's time base: pictures for video, samples per
  // channel for sound.
  struct Stream {
    AVStream* stream = nullptr;
    std::unique_ptr<AVCodecContext, detail::CodecContextFreer> codec;
    std::unique_ptr<AVFrame, detail::FrameFreer> frame;
    std::int64_t nextPts = 0;
  };
  Stream video, audio;
  std::unique_ptr<AVPacket, detail::PacketFreer> packet{Av().av_packet_alloc()};
  std::unique_ptr<SwsContext, detail::SwsFreer> toYuv;
  // Sound waiting for a whole encoder frame, interleaved.
  std::vector<float> pendingAudio;

  // Runs before the members are released. The file is closed before its context is freed, and
  // before the partial file is removed. After Finish has closed it, pb is null and closing again
  // does nothing.
  ~Impl() {
    if (out) {
      if (!(out->oformat->flags & AVFMT_NOFILE)) Av().avio_closep(&out->pb);
      Av().avformat_free_context(out);
    }
    if (!finished && !partFile.empty()) {
      std::error_code ec;
      std::filesystem::remove(partFile, ec);
    }
  }

  bool Fail(const std::string& what, int code = 0) {
    // The first failure is kept, since later ones are usually its consequences. Returning false
    // lets callers fail in one statement.
    if (error.empty()) error = code ? what + ": " + AvError(code) : what;
    return false;
  }

  bool AddStream(Stream& s, AVCodecID id) {
    const AVCodec* codec = Av().avcodec_find_encoder(id);
    if (!codec)
      return Fail(std::string("no ") + Av().avcodec_get_name(id) + " encoder in this FFmpeg");
    s.stream = Av().avformat_new_stream(out, nullptr);
    s.codec.reset(Av().avcodec_alloc_context3(codec));
    s.frame.reset(Av().av_frame_alloc());
    if (!s.stream || !s.codec || !s.frame) return Fail("out of memory");
    AVCodecContext* c = s.codec.get();
    if (codec->type == AVMEDIA_TYPE_VIDEO) {
      c->width = options.width;
      c->height = options.height;
      c->time_base = AVRational{1, options.frameRate};
      c->framerate = AVRational{options.frameRate, 1};
      c->pix_fmt = AV_PIX_FMT_YUV420P;
      c->gop_size = options.frameRate;  // a key frame every second
      c->max_b_frames = 0;
      // Quality is a fixed quantiser, where lower means better pictures and larger files. It is
      // held to 2..31 and scaled to FFmpeg's lambda units, so 50 is treated as 31.
      c->flags |= AV_CODEC_FLAG_QSCALE;
      c->global_quality = FF_QP2LAMBDA * std::clamp(options.quality, 2, 31);
    } else {
      c->sample_fmt = AV_SAMPLE_FMT_FLTP;
      c->sample_rate = options.audioRate;
      c->bit_rate = 128000;
      Av().av_channel_layout_default(&c->ch_layout, options.audioChannels);
      c->time_base = AVRational{1, options.audioRate};
    }
    // MP4 wants the codec's setup data in the file header, not in the packets. The flag must be
    // set before the encoder is opened, and the stream parameters copied after, because opening
    // produces that data.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (int r = Av().avcodec_open2(c, codec, nullptr); r < 0)
      return Fail(std::string("cannot open the ") + codec->name + " encoder", r);
    if (int r = Av().avcodec_parameters_from_context(s.stream->codecpar, c); r < 0)
      return Fail("cannot describe the stream", r);
    // Only a request: writing the header may replace it with a time base the muxer prefers, which
    // is why Encode rescales each packet.
    s.stream->time_base = c->time_base;
    AVFrame* f = s.frame.get();
    if (codec->type == AVMEDIA_TYPE_VIDEO) {
      f->format = c->pix_fmt;
      f->width = c->width;
      f->height = c->height;
    } else {
      f->format = c->sample_fmt;
      f->sample_rate = c->sample_rate;
      // Opening the encoder sets frame_size, the number of samples per channel it takes at once;
      // 1024 serves when it names none.
      f->nb_samples = c->frame_size > 0 ? c->frame_size : 1024;
      Av().av_channel_layout_copy(&f->ch_layout, &c->ch_layout);
    }
    if (int r = Av().av_frame_get_buffer(f, 0); r < 0) return Fail("cannot allocate a frame", r);
    return true;
  }

  // Sends one frame (null flushes) and writes every packet the encoder gives back.
  bool Encode(Stream& s, AVFrame* frame) {
    if (int r = Av().avcodec_send_frame(s.codec.get(), frame); r < 0)
      return Fail("encoding failed", r);
    for (;;) {
      int r = Av().avcodec_receive_packet(s.codec.get(), packet.get());
      // Both answers are success: the encoder wants another frame, or a flush has emptied it.
      // After a flush it accepts no more frames.
      if (r == AVERROR(EAGAIN) || r == AVERROR_EOF) return true;
      if (r < 0) return Fail("encoding failed", r);
      // Without a duration the container ends the track at the start of its last picture.
      if (packet->duration <= 0 && s.codec->codec_type == AVMEDIA_TYPE_VIDEO) packet->duration = 1;
      // From codec ticks to those the muxer settled on. At 30 pictures a second and a stream time
      // base of 1/15360, picture 1 moves from 1 to 512.
      Av().av_packet_rescale_ts(packet.get(), s.codec->time_base, s.stream->time_base);
      packet->stream_index = s.stream->index;
      // Takes over the packet's data and leaves the packet blank, so it can be reused without an
      // unref.
      if (int w = Av().av_interleaved_write_frame(out, packet.get()); w < 0)
        return Fail("cannot write " + file.string(), w);
    }
  }

  // Splits interleaved sound into one plane per channel: in stereo, right sample 3 is read from
  // index 7. Samples past `frames` become silence, yet the clock advances by a whole encoder
  // frame.
  bool EncodeAudioFrame(const float* interleaved, int frames) {
    AVFrame* f = audio.frame.get();
    // The encoder may still hold the previous frame's buffer; this gives the frame its own copy if
    // so. AddFrame does the same.
    if (int r = Av().av_frame_make_writable(f); r < 0) return Fail("cannot reuse a frame", r);
    const int channels = options.audioChannels;
    for (int ch = 0; ch < channels; ++ch) {
      auto* plane = reinterpret_cast<float*>(f->data[ch]);
      for (int i = 0; i < f->nb_samples; ++i)
        plane[i] = i < frames ? std::clamp(interleaved[i * channels + ch], -1.f, 1.f) : 0.f;
    }
    f->pts = audio.nextPts;
    audio.nextPts += f->nb_samples;
    return Encode(audio, f);
  }
};

VideoEncoder::VideoEncoder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
VideoEncoder::~VideoEncoder() = default;

std::unique_ptr<VideoEncoder> VideoEncoder::Create(const std::filesystem::path& file,
                                                   const VideoEncoderOptions& o,
                                                   std::string& error) {
  // The size must be even because YUV420P stores colour at half resolution both ways: 640x480
  // passes, 641x480 does not. The audio rate matters only when there are channels.
  if (o.width <= 0 || o.height <= 0 || o.width % 2 || o.height % 2 || o.frameRate <= 0 ||
      (o.audioChannels != 0 && o.audioChannels != 1 && o.audioChannels != 2) ||
      (o.audioChannels && o.audioRate <= 0)) {
    error = "video " + file.string() + ": needs an even size, a frame rate and 0 to 2 channels";
    return nullptr;
  }
  // Must come before Impl is made, whose packet member already calls into FFmpeg.
  if (!detail::OpenFfmpeg(error)) {
    error = "video " + file.string() + ": " + error;
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->options = o;
  impl->file = file;
  // Written beside the target and renamed when complete: an interrupted run leaves no half file.
  impl->partFile = file;
  // The name becomes "clip.mp4.part", whose ending no longer tells the format, so the muxer is
  // asked for as "mp4" by name.
  impl->partFile += ".part";
  auto fail = [&](const std::string& what) {
    error = "video " + file.string() + ": " + what;
    return nullptr;
  };
  // The muxer reopens the file by this name to move its index to the front.
  if (int r =
          Av().avformat_alloc_output_context2(&impl->out, nullptr, "mp4", impl->partFile.c_str());
      r < 0)
    return fail("no mp4 muxer: " + AvError(r));
  if (!impl->AddStream(impl->video, AV_CODEC_ID_MPEG4)) return fail(impl->error);
  if (o.audioChannels && !impl->AddStream(impl->audio, AV_CODEC_ID_AAC)) return fail(impl->error);
  impl->toYuv.reset(Av().sws_getContext(o.width, o.height, AV_PIX_FMT_RGBA, o.width, o.height,
                                        AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr,
                                        nullptr));
  if (!impl->toYuv) return fail("no RGBA to YUV converter");
  if (int r = Av().avio_open(&impl->out->pb, impl->partFile.c_str(), AVIO_FLAG_WRITE); r < 0)
    return fail("cannot be written: " + AvError(r));
  AVDictionary* muxOptions = nullptr;
  // The index goes first, so that a player can start before it has read the whole file.
  Av().av_dict_set(&muxOptions, "movflags", "+faststart", 0);
  // Both streams must exist by now, as the header describes them. Options the muxer did not use
  // stay in the dictionary, so it is freed before the result is checked.
  int r = Av().avformat_write_header(impl->out, &muxOptions);
  Av().av_dict_free(&muxOptions);
  if (r < 0) return fail("cannot write the header: " + AvError(r));
  return std::unique_ptr<VideoEncoder>(new VideoEncoder(std::move(impl)));
}

const VideoEncoderOptions& VideoEncoder::options() const {
  return impl_->options;
}

const std::string& VideoEncoder::error() const {
  return impl_->error;
}

// Takes height rows of width * 4 bytes without padding, and reads them only during the call.
// Pictures carry no time of their own: number n is shown at n / frameRate seconds.
bool VideoEncoder::AddFrame(const std::uint8_t* rgba) {
  Impl& m = *impl_;
  if (m.finished || !m.error.empty()) return false;
  AVFrame* f = m.video.frame.get();
  if (int r = Av().av_frame_make_writable(f); r < 0) return m.Fail("cannot reuse a frame", r);
  const std::uint8_t* src[1] = {rgba};
  const int srcStride[1] = {m.options.width * 4};
  Av().sws_scale(m.toYuv.get(), src, srcStride, 0, m.options.height, f->data, f->linesize);
  f->pts = m.video.nextPts++;
  f->quality = m.video.codec->global_quality;  // a fixed quantiser for every picture
  return m.Encode(m.video, f);
}

// `frames` counts samples per channel. Sound is held until it fills whole encoder frames: with
// stereo and 1024 samples a frame, calls of 800 leave 1600 floats waiting, then 3200 - 2048 =
// 1152, then 2752 - 2048 = 704. Without a sound track the samples are ignored and the call
// succeeds.
bool VideoEncoder::AddAudio(const float* samples, int frames) {
  Impl& m = *impl_;
  if (m.finished || !m.error.empty()) return false;
  if (!m.options.audioChannels || frames <= 0) return true;
  const int channels = m.options.audioChannels;
  m.pendingAudio.insert(m.pendingAudio.end(), samples, samples + frames * channels);
  const int size = m.audio.frame->nb_samples;
  std::size_t used = 0;
  const std::size_t frameSamples =
      static_cast<std::size_t>(size) * static_cast<std::size_t>(channels);
  while (m.pendingAudio.size() - used >= frameSamples) {
    if (!m.EncodeAudioFrame(m.pendingAudio.data() + used, size)) return false;
    used += frameSamples;
  }
  // Removed once after the loop, so the remainder is shifted down a single time.
  m.pendingAudio.erase(m.pendingAudio.begin(), m.pendingAudio.begin() + used);
  return true;
}

// Can be called again: after success it returns true, after a failure it reports the same error.
// `error` is left untouched on success.
bool VideoEncoder::Finish(std::string& error) {
  Impl& m = *impl_;
  auto done = [&](bool ok) {
    if (!ok) error = "video " + m.file.string() + ": " + m.error;
    return ok;
  };
  if (m.finished) return done(true);
  if (!m.error.empty()) return done(false);
  if (m.options.audioChannels && !m.pendingAudio.empty()) {
    // The last part of the sound, padded with silence to a whole frame.
    int frames = static_cast<int>(m.pendingAudio.size()) / m.options.audioChannels;
    // Less than one encoder frame is left here. 704 stereo floats make 352 samples per channel,
    // followed by 672 of silence.
    if (!m.EncodeAudioFrame(m.pendingAudio.data(), frames)) return done(false);
    m.pendingAudio.clear();
  }
  // Both encoders must give up their last packets before the trailer, which completes the index of
  // what was written.
  if (!m.Encode(m.video, nullptr)) return done(false);
  if (m.options.audioChannels && !m.Encode(m.audio, nullptr)) return done(false);
  if (int r = Av().av_write_trailer(m.out); r < 0) return done(m.Fail("cannot finish the file", r));
  Av().avio_closep(&m.out->pb);
  std::error_code ec;
  std::filesystem::rename(m.partFile, m.file, ec);
  if (ec) return done(m.Fail("cannot move the finished file into place: " + ec.message()));
  // Set only once the rename has worked; until then the destructor still deletes the partial file.
  m.finished = true;
  return done(true);
}

}  // namespace mc
