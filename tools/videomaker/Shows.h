#pragma once
// The videos the build makes with the game's own renderer: the intro before the menus
// ("Talvex.mp4") and the clip the local advertising network plays as its rewarded video.
// Each show builds a small studio scene (ground, skyline, the four robots, a title card) and
// moves its camera and titles over time.
#include <functional>
#include <string>
#include <vector>

namespace mc::videomaker {

struct Show {
  std::string file;  // written into the output folder
  float seconds = 4.f;
  std::string sound;  // a clip of content/videos
  // Builds the scene; returns what moves it, called each frame with the time into the show.
  std::function<std::function<void(float t)>()> build;
};

std::vector<Show> Shows();

}  // namespace mc::videomaker
