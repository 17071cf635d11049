// Scenario scripts, with the bot's commands the game adds: any text is either refused with a line
// number or accepted whole.
#include <string>

#include "engine/harness/ScriptRunner.h"
#include "fuzz/FuzzFiles.h"
#include "game/bot/BotScriptCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace mc;
  RunStateAccess runState{[] {
                            return nlohmann::json{{"currentLevel", 0},
                                                  {"PlayLevel", false},
                                                  {"difference", "00:00:00"}};
                          },
                          [](const std::string&, const std::string&) { return true; }};
  ScriptRunner runner(runState);
  runner.AddCommands(std::make_shared<BotScriptCommands>(BotSenses{}));
  std::string error;
  if (!runner.LoadText(std::string(fuzz::AsText(data, size)), "fuzz.txt", error) &&
      error.rfind("fuzz.txt line ", 0) != 0)
    fuzz::Finding("a refused script without its line");
  return 0;
}
