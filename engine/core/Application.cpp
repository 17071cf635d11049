/*
 * Forwards quit requests to the current World; when none exists, nothing is quitting and the exit
 * code is 0.
 */
#include "engine/core/Application.h"

#include "engine/core/World.h"

namespace mc {

void Application::Quit(int exitCode) {
  World::current().RequestQuit(exitCode);
}
bool Application::isQuitting() {
  return World::exists() && World::current().quitRequested();
}
int Application::exitCode() {
  return World::exists() ? World::current().exitCode() : 0;
}

}  // namespace mc
