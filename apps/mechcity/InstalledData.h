#pragma once
// Where an installed game finds its data. The build's own game reads the clone's content and
// the build's videos; an installed one (bin/mechcity with share/mechcity beside it, wherever
// the tree was installed or unpacked) reads the installed copies, from any working folder.

namespace mc {

// Points the game at the installed content and videos when this program is installed, unless
// MECHCITY_CONTENT_DIR or MECHCITY_MEDIA_DIR already name others. Call first thing in main.
void UseInstalledData();

}  // namespace mc
