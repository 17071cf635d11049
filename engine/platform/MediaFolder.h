#pragma once
// Where the game's videos are: $MECHCITY_MEDIA_DIR if set, else the folder the build made them
// in. A name with a folder in it is taken as it stands.
#include <filesystem>
#include <string>

namespace mc {

std::filesystem::path MediaDir();
std::filesystem::path MediaFile(const std::string& name);

}  // namespace mc
