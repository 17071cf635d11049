#pragma once
// FFmpeg's functions (opened on first use) and the few helpers the video classes share (private
// to engine/platform).
#include <string>

#include "engine/platform/detail/FfmpegLibrary.h"

namespace mc::detail {

// FFmpeg's message for an error code.
inline std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {0};
  Av().av_strerror(code, text, sizeof text);
  return text;
}

// Owners that free FFmpeg objects with the matching call.
struct FormatInputCloser {
  void operator()(AVFormatContext* c) const { Av().avformat_close_input(&c); }
};
struct CodecContextFreer {
  void operator()(AVCodecContext* c) const { Av().avcodec_free_context(&c); }
};
struct FrameFreer {
  void operator()(AVFrame* f) const { Av().av_frame_free(&f); }
};
struct PacketFreer {
  void operator()(AVPacket* p) const { Av().av_packet_free(&p); }
};
struct SwsFreer {
  void operator()(SwsContext* s) const { Av().sws_freeContext(s); }
};
struct SwrFreer {
  void operator()(SwrContext* s) const { Av().swr_free(&s); }
};

}  // namespace mc::detail
