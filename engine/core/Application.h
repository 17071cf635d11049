#pragma once
// Process-wide application state: quitting and the quit notification.
#include "engine/core/Event.h"

namespace mc {

class Application {
 public:
  // Ends the run at the end of this frame: OnApplicationQuit reaches every behaviour, then the
  // settings are written.
  static void Quit(int exitCode = 0);
  static bool isQuitting();
  static int exitCode();

  using QuitHandler = Delegate<void()>;
  // Raised once, before the behaviours' OnApplicationQuit; engine modules flush here. The
  // process's, not a world's: the scenario runner listens from before the world is made.
  static inline Event<QuitHandler> quitting;
};

}  // namespace mc
