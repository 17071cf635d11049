// Recordings as players send them with a bug report. Whatever the bytes, the reader refuses with
// one line or gives a tape within what a run can hold, whose start a replay can take or refuse,
// and which the writer writes back to a file that reads as the same tape.
#include <cmath>

#include "engine/app/RunRecording.h"
#include "engine/input/InputTape.h"
#include "fuzz/FuzzFiles.h"

namespace {
bool Kept(const mc::InputTape::Frame& f, float nominal) {
  return !f.events.empty() || f.screen || f.dt != nominal;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  using namespace mc;
  const std::string text(fuzz::AsText(data, size));
  InputTape tape;
  std::string error;
  if (!InputTape::Parse(text, "fuzz.rec", tape, error)) {
    if (error.empty() || error.find('\n') != std::string::npos)
      fuzz::Finding("a refusal that is not one line");
    return 0;
  }
  if (!(tape.dt >= 0.0009f && tape.dt <= 1.f)) fuzz::Finding("a nominal frame out of bounds");
  std::uint64_t previous = 0;
  for (const InputTape::Frame& f : tape.frames) {
    if (f.index <= previous || f.index > tape.lastFrame) fuzz::Finding("frames out of order");
    if (!(f.dt >= 0.f && f.dt <= 60.f)) fuzz::Finding("a frame length out of bounds");
    for (const InputEvent& e : f.events)
      if (!std::isfinite(e.value.x) || !std::isfinite(e.value.y))
        fuzz::Finding("a value that is not finite");
    previous = f.index;
  }
  if (static_cast<double>(tape.lastFrame) * tape.dt > 24.0 * 3600.0 + 1.0)
    fuzz::Finding("a run longer than a day");

  RunStart start;
  if (ReadRunStart(tape, start, error) &&
      (start.fps < 1 || start.fps > 1000 || start.clockMicroseconds < 0 || start.screenWidth < 1))
    fuzz::Finding("a start out of bounds was taken");

  // What was read, written again, reads the same.
  const auto file = fuzz::ScratchFolder() / "again.rec";
  InputTapeWriter writer;
  if (!writer.Open(file, tape.start, tape.dt, error)) fuzz::Finding("the writer could not start");
  for (const InputTape::Frame& f : tape.frames) writer.Write(f);
  if (!writer.Finish(tape.lastFrame)) fuzz::Finding("the writer failed");
  InputTape again;
  if (!InputTape::Read(file, again, error)) fuzz::Finding("a written recording is refused");
  std::vector<const InputTape::Frame*> kept;
  for (const InputTape::Frame& f : tape.frames)
    if (Kept(f, tape.dt)) kept.push_back(&f);
  if (again.lastFrame != tape.lastFrame || again.dt != tape.dt || again.start != tape.start ||
      again.frames.size() != kept.size())
    fuzz::Finding("a recording changed through a write and a read");
  for (std::size_t i = 0; i < kept.size(); ++i)
    if (again.frames[i].index != kept[i]->index || again.frames[i].dt != kept[i]->dt ||
        again.frames[i].screen != kept[i]->screen || !(again.frames[i].events == kept[i]->events))
      fuzz::Finding("a frame changed through a write and a read");
  return 0;
}
