#pragma once
// Where a desktop game keeps its files, by the XDG conventions, and whether there is a screen.
#include <filesystem>
#include <string>

namespace mc {

// $XDG_DATA_HOME/<app>, else ~/.local/share/<app>, else <app>-data in the working folder.
std::filesystem::path DefaultDataFolder(const std::string& app);
// $XDG_CACHE_HOME/<app>, else ~/.cache/<app>; empty when neither is known.
std::filesystem::path CacheFolder(const std::string& app);
// An X11 or Wayland display to open a window on.
bool HasDisplay();

}  // namespace mc
