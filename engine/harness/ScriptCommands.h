#pragma once
// Commands a game adds to the scenario scripts (its play-through bot: walk there, fight that),
// registered with ScriptRunner::AddCommands. The runner parses every line first, so a set
// parses its lines when the script loads; a parsed command starts a task when its line comes,
// and the runner steps the task once before every frame until it is done. A task that fails
// ends the run there: what follows depends on it.
#include <memory>
#include <string>

namespace mc {

// One running command.
class ScriptTask {
 public:
  enum class Status { Running, Done, Failed };
  virtual ~ScriptTask() = default;

  // Decides this frame's input.
  virtual Status Step() = 0;
  // Why it failed: what was expected and what was found.
  const std::string& failure() const { return failure_; }
  // How it ended, when it ended other than plainly.
  const std::string& note() const { return note_; }

 protected:
  Status Fail(std::string why) {
    failure_ = std::move(why);
    return Status::Failed;
  }
  std::string failure_;
  std::string note_;
};

// One parsed line.
class ScriptCommand {
 public:
  virtual ~ScriptCommand() = default;
  // The command as the script wrote it, for its lines in the log.
  virtual std::string Describe() const = 0;
  // Whether the log says when it is done (a command that logs by itself need not).
  virtual bool logsDone() const { return true; }
  virtual std::unique_ptr<ScriptTask> Start() const = 0;
};

// The commands a game registers: the verbs it takes, how it reads their lines, and what it
// watches while a script runs.
class ScriptCommandSet {
 public:
  virtual ~ScriptCommandSet() = default;
  // Whether a line starting with `verb` is one of these commands.
  virtual bool Takes(const std::string& verb) const = 0;
  // Reads one line (its comment already cut off); null with `error` naming what was expected.
  virtual std::shared_ptr<const ScriptCommand> Parse(const std::string& line,
                                                     std::string& error) = 0;
  // Before every frame of the script's run, ahead of the tasks.
  virtual void BeforeFrame() {}
  // A task failed and the run ends: let go of whatever is held.
  virtual void Abandon() {}
};

}  // namespace mc
