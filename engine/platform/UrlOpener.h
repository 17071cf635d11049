#pragma once
// Opens a web address in the desktop's browser (in the web build: a new tab of the browser the
// game runs in). Only http and https addresses are opened, and the desktop opener (xdg-open) is
// started directly, never through a shell.
#include <functional>
#include <string>
#include <string_view>

namespace mc {

class UrlOpener {
 public:
  // True for an http or https address with a host and no blanks or control characters.
  static bool IsOpenable(std::string_view url);
  // Opens the address; false (with a logged warning) when it is refused or cannot be opened.
  static bool Open(const std::string& url);

  // Where addresses go. The default starts xdg-open once the windowed game has switched it on
  // (UseDesktopOpener) and a display is present; otherwise it only logs, so that headless runs,
  // scenario scripts and tests never start a browser.
  using Launcher = std::function<bool(const std::string& url)>;
  static void SetLauncher(const Launcher& launcher);
  static void UseDesktopOpener(bool on) { desktop_ = on; }
  static bool desktopOpenerOn() { return desktop_; }
  static bool LaunchDesktopOpener(const std::string& url);

  static const std::string& lastOpened() { return last_; }

 private:
  static inline std::string last_;
  static inline bool desktop_ = false;
};

}  // namespace mc
