/*
 * Opens FFmpeg's shared libraries at run time and resolves its functions into one table of
 * pointers. The first call of OpenFfmpeg or Av does the loading through Opened, whose static keeps
 * the table or the failure for the rest of the process. A failed load is therefore not tried
 * again.
 */
#include "engine/platform/detail/FfmpegLibrary.h"

#include <dlfcn.h>

namespace mc::detail {

namespace {

std::string Soname(const char* name, int major) {
  return std::string("lib") + name + ".so." + std::to_string(major);
}

struct OpenedFfmpeg {
  FfmpegApi api;
  bool ok = false;
  std::string error;
};

const OpenedFfmpeg& Opened() {
  // A function's static is initialised thread-safely: threads that arrive during the first load
  // wait for it and share its result.
  static const OpenedFfmpeg opened = [] {
    OpenedFfmpeg o;
    o.ok = LoadFfmpeg(FfmpegSonames(), o.api, o.error);
    // FFmpeg writes its own diagnostics to stderr; the game reports a bad file in one line of its
    // own, so only FFmpeg's fatal messages are let through.
    if (o.ok) o.api.av_log_set_level(AV_LOG_FATAL);
    return o;
  }();
  return opened;
}

}  // namespace

const std::vector<std::string>& FfmpegSonames() {
  static const std::vector<std::string> names = {
      Soname("avutil", LIBAVUTIL_VERSION_MAJOR),
      Soname("swresample", LIBSWRESAMPLE_VERSION_MAJOR),
      Soname("swscale", LIBSWSCALE_VERSION_MAJOR),
      Soname("avcodec", LIBAVCODEC_VERSION_MAJOR),
      Soname("avformat", LIBAVFORMAT_VERSION_MAJOR),
  };
  return names;
}

bool LoadFfmpeg(const std::vector<std::string>& sonames, FfmpegApi& api, std::string& error) {
  std::vector<void*> libraries;
  for (const std::string& soname : sonames) {
    // RTLD_NOW makes an unresolvable symbol fail here instead of at a later call; RTLD_LOCAL keeps
    // the symbols out of global lookup, so find searches the handles.
    void* library = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
      const char* why = dlerror();
      error = "FFmpeg is missing: " + (why ? std::string(why) : soname);
      return false;
    }
    libraries.push_back(library);
  }
  auto find = [&](const char* name) -> void* {
    for (void* library : libraries)
      if (void* symbol = dlsym(library, name)) return symbol;
    return nullptr;
  };
  // Filled apart from api, so a missing function leaves the caller's table untouched.
  FfmpegApi found;
#define MC_FFMPEG_RESOLVE(name)                                                    \
  found.name = reinterpret_cast<decltype(found.name)>(find(#name));                \
  if (!found.name) {                                                               \
    error = "FFmpeg is missing " #name " (an FFmpeg older than the game's build)"; \
    return false;                                                                  \
  }
  MC_FFMPEG_FUNCTIONS(MC_FFMPEG_RESOLVE)
#undef MC_FFMPEG_RESOLVE
  api = found;
  return true;
}

bool OpenFfmpeg(std::string& error) {
  const OpenedFfmpeg& o = Opened();
  if (!o.ok) error = o.error;
  return o.ok;
}

// After a failed load every pointer in this table is null.
const FfmpegApi& Av() {
  return Opened().api;
}

}  // namespace mc::detail
