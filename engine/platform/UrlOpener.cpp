/*
 * Checks a web address and hands it to a replaceable launcher, which decides whether a browser
 * really starts. Open runs the check first, records the address, then calls the launcher. The
 * standard launcher asks for the desktop switch and, outside the web build, a display; lacking
 * either, it logs and still reports success. The launcher sits in a function-local static, which
 * SetLauncher overwrites in place.
 */
#include "engine/platform/UrlOpener.h"

#ifndef __EMSCRIPTEN__
#include <spawn.h>
#include <sys/wait.h>
#endif

#include <cctype>
#include <cstdlib>
#include <thread>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
// web/src/library-mechcity.js: window.open in a new tab, without a handle back to the game.
extern "C" int mc_web_open_url(const char* url);
#else
extern char** environ;
#endif

namespace mc {

namespace {
UrlOpener::Launcher& launcher() {
  static UrlOpener::Launcher l = [](const std::string& url) {
    if (!UrlOpener::desktopOpenerOn()) {
      Log::Info("the desktop opener is off in this run; not starting a browser for " + url);
      return true;
    }
#ifndef __EMSCRIPTEN__
    // In the browser there is no display to look for: the page itself opens a tab.
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    if (!(x && *x) && !(w && *w)) {
      Log::Info("no display: not starting a browser for " + url);
      return true;
    }
#endif
    return UrlOpener::LaunchDesktopOpener(url);
  };
  return l;
}

// Only `s` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}
}  // namespace

bool UrlOpener::IsOpenable(std::string_view url) {
  std::size_t rest = 0;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return false;
  if (url.size() <= rest || url[rest] == '/') return false;  // no host
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  return true;
}

bool UrlOpener::Open(const std::string& url) {
  if (!IsOpenable(url)) {
    Log::Warning("refusing to open \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  Log::Info("opening " + url);
  // Recorded before launching, so lastOpened() also names an address whose launch failed; a
  // refused one leaves it unchanged.
  last_ = url;
  return launcher()(url);
}

void UrlOpener::SetLauncher(const Launcher& l) {
  // Copied on the first call, before the assignment below, so an empty launcher can bring the
  // standard one back.
  static const Launcher standard = launcher();
  launcher() = l ? l : standard;
}

bool UrlOpener::LaunchDesktopOpener(const std::string& url) {
#ifdef __EMSCRIPTEN__
  if (mc_web_open_url(url.c_str())) return true;
  Log::Warning("the browser did not open " + url);
  return false;
#else
  std::string program = "xdg-open";
  std::string arg = url;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  // Success means the opener was started, not that a page appeared; errors come back as the return
  // value, not in errno.
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::Warning("cannot start xdg-open for " + url + " (error " + std::to_string(rc) + ")");
    return false;
  }
  // Reap the opener when it ends so that it leaves no zombie behind.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
#endif
}

}  // namespace mc
