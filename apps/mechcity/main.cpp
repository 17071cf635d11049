#include "apps/mechcity/GameApp.h"
#include "apps/mechcity/Options.h"

int main(int argc, char** argv) {
  mc::Options options;
  if (auto exit = mc::ParseOptions(argc, argv, options)) return *exit;
  return mc::RunGame(options);
}
