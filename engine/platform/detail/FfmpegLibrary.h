#pragma once
// FFmpeg, opened when the first video plays rather than linked into the game. Its libraries and
// the hundred and more they bring with them are not mapped at every start, and a machine without
// them plays the game without its videos (the player shows the still card and says why).
//
//   std::string error;
//   if (!detail::OpenFfmpeg(error)) return fail(error);   // "FFmpeg is missing: ..."
//   detail::Av().av_read_frame(format, packet);
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <string>
#include <vector>

namespace mc::detail {

// Every FFmpeg function the video classes call.
#define MC_FFMPEG_FUNCTIONS(X)       \
  X(av_channel_layout_copy)          \
  X(av_channel_layout_default)       \
  X(av_dict_free)                    \
  X(av_dict_set)                     \
  X(av_find_best_stream)             \
  X(av_frame_alloc)                  \
  X(av_frame_free)                   \
  X(av_frame_get_buffer)             \
  X(av_frame_make_writable)          \
  X(av_guess_frame_rate)             \
  X(av_interleaved_write_frame)      \
  X(av_log_set_level)                \
  X(av_packet_alloc)                 \
  X(av_packet_free)                  \
  X(av_packet_rescale_ts)            \
  X(av_packet_unref)                 \
  X(av_read_frame)                   \
  X(av_seek_frame)                   \
  X(av_strerror)                     \
  X(av_write_trailer)                \
  X(avcodec_alloc_context3)          \
  X(avcodec_find_encoder)            \
  X(avcodec_flush_buffers)           \
  X(avcodec_free_context)            \
  X(avcodec_get_name)                \
  X(avcodec_open2)                   \
  X(avcodec_parameters_from_context) \
  X(avcodec_parameters_to_context)   \
  X(avcodec_receive_frame)           \
  X(avcodec_receive_packet)          \
  X(avcodec_send_frame)              \
  X(avcodec_send_packet)             \
  X(avformat_alloc_output_context2)  \
  X(avformat_close_input)            \
  X(avformat_find_stream_info)       \
  X(avformat_free_context)           \
  X(avformat_new_stream)             \
  X(avformat_open_input)             \
  X(avformat_write_header)           \
  X(avio_closep)                     \
  X(avio_open)                       \
  X(swr_alloc_set_opts2)             \
  X(swr_convert)                     \
  X(swr_free)                        \
  X(swr_get_out_samples)             \
  X(swr_init)                        \
  X(sws_freeContext)                 \
  X(sws_getCachedContext)            \
  X(sws_getContext)                  \
  X(sws_scale)

// The functions, each of the type its header declares.
struct FfmpegApi {
// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument names a member, it is no expression.
#define MC_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
  MC_FFMPEG_FUNCTIONS(MC_FFMPEG_POINTER)
#undef MC_FFMPEG_POINTER
};

// The libraries of the FFmpeg whose headers the game was built with, by their sonames
// ("libavcodec.so.59"), each after those it builds on.
const std::vector<std::string>& FfmpegSonames();

// Opens `sonames` and finds every function of FfmpegApi in them. False with a reason naming the
// library or the function that is missing; what was opened stays open (dlclose is not safe for
// libraries that start threads).
bool LoadFfmpeg(const std::vector<std::string>& sonames, FfmpegApi& api, std::string& error);

// The process's FFmpeg, opened on the first call (from any thread); later calls answer at once.
// False with the reason when it cannot be opened, and the same reason every time after.
bool OpenFfmpeg(std::string& error);

// The opened functions: only after OpenFfmpeg succeeded.
const FfmpegApi& Av();

}  // namespace mc::detail
