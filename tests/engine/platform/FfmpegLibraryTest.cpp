// FFmpeg opened by its libraries' names: the game's own FFmpeg opens with every function found,
// and a missing library or function is a reason naming it, never a half-filled table.
#include <gtest/gtest.h>

#include "engine/platform/detail/FfmpegLibrary.h"

namespace mc::test {
namespace {

using detail::FfmpegApi;
using detail::FfmpegSonames;
using detail::LoadFfmpeg;

TEST(FfmpegLibrary, TheBuildsOwnFfmpegOpensWithEveryFunction) {
  FfmpegApi api;
  std::string error;
  ASSERT_TRUE(LoadFfmpeg(FfmpegSonames(), api, error)) << error;
  EXPECT_NE(api.avformat_open_input, nullptr);
  EXPECT_NE(api.sws_scale, nullptr);
  EXPECT_NE(api.swr_convert, nullptr);
  EXPECT_TRUE(detail::OpenFfmpeg(error)) << error;
}

TEST(FfmpegLibrary, AMissingLibraryIsNamedAndNothingIsFilledIn) {
  const std::string missing = "libavcodec-not-installed.so.1";
  // The missing one first, between the others, and last.
  for (std::size_t at : {std::size_t{0}, std::size_t{2}, FfmpegSonames().size()}) {
    std::vector<std::string> names = FfmpegSonames();
    names.insert(names.begin() + static_cast<std::ptrdiff_t>(at), missing);
    FfmpegApi api;
    std::string error;
    EXPECT_FALSE(LoadFfmpeg(names, api, error)) << "missing at " << at;
    EXPECT_NE(error.find("FFmpeg is missing"), std::string::npos) << error;
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_EQ(api.av_read_frame, nullptr);
  }
}

TEST(FfmpegLibrary, ALibraryWithoutTheFunctionsNamesTheFirstMissing) {
  // libavutil alone has the utilities but none of the demuxer's or the decoder's functions; the
  // first of those in the list is the demuxer's av_find_best_stream.
  FfmpegApi api;
  std::string error;
  EXPECT_FALSE(LoadFfmpeg({FfmpegSonames().front()}, api, error));
  EXPECT_NE(error.find("missing av_find_best_stream"), std::string::npos) << error;
  EXPECT_EQ(api.av_dict_set, nullptr);
}

}  // namespace
}  // namespace mc::test
