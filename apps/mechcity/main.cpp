#include <exception>
#include <iostream>

#include "apps/mechcity/GameApp.h"
#include "apps/mechcity/InstalledData.h"
#include "apps/mechcity/Options.h"

int main(int argc, char** argv) {
  // Before the options: checking --level reads the content.
  mc::UseInstalledData();
  mc::Options options;
  if (auto exit = mc::ParseOptions(argc, argv, options)) return *exit;
  try {
    return mc::RunGame(options);
  } catch (const std::exception& e) {
    // A bad content file (or another failure the game cannot go on from): one clear line.
    std::cerr << "mechcity: " << e.what() << "\n";
    return 1;
  }
}
