// Makes the game's videos with its own renderer, headless through the offscreen GL context, and
// encodes them with FFmpeg's libraries:
//   videomaker --out build/release/media
// The build runs it (tools/videomaker/CMakeLists.txt), so the repository holds no video.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/app/Platform.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/VideoEncoder.h"
#include "engine/render/RenderSystem.h"
#include "tools/videomaker/Shows.h"

// The software GL driver's shader compiler keeps allocations the leak checker cannot place.
extern "C" const char* __lsan_default_options() {
  // The sanitizer's runtime looks this function up by its exact C name, hence the extern "C". It
  // turns off leak detection only; other checks stay on.
  return "detect_leaks=0";
}

namespace mc::videomaker {
namespace {

namespace fs = std::filesystem;

// The defaults apply to whatever the command line leaves out. An empty `only` means every show.
struct Settings {
  fs::path out;
  int width = 960;
  int height = 540;
  int fps = 30;
  std::string only;
};

// Frames before recording starts: the robots settle on the ground and into their idle pose.
constexpr int kSettleFrames = 15;

// Loads the show as a scene, lets it settle, then steps the world one video frame at a time into
// the encoder and adds the sound at the end. Returns false after printing the reason.
bool Record(World& world, Platform& platform, const Show& show, const Settings& s) {
  std::function<void(float)> direct;
  // Loading the scene runs this builder, which fills `direct`; calling it while still empty would
  // throw. The builder refers to locals of this call, so the scene has to be loaded before Record
  // returns.
  int index = world.RegisterScene(show.file, [&] { direct = show.build(); });
  world.LoadSceneNow(index);
  // The world advances by exactly one video frame per step, so motion plays at the right speed
  // however long drawing takes.
  const float dt = 1.f / static_cast<float>(s.fps);
  for (int i = 0; i < kSettleFrames; ++i) {
    // Time zero holds the opening view while physics and animation run. These steps are not
    // recorded, and show time starts from 0 again below.
    direct(0.f);
    world.Step(dt);
  }

  AudioClipPtr sound = ClipLibrary::Get(show.sound);
  VideoEncoderOptions options;
  options.width = s.width;
  options.height = s.height;
  options.frameRate = s.fps;
  // The encoder takes the clip's own channels and rate, so its samples can go in without
  // conversion.
  options.audioChannels = sound->channels();
  options.audioRate = sound->frequency();
  std::string error;
  auto encoder = VideoEncoder::Create(s.out / show.file, options, error);
  if (!encoder) {
    std::cerr << "videomaker: " << error << "\n";
    return false;
  }
  // Rounding guards against a product just under a whole number; 4 s at 30 a second gives 120
  // frames.
  const int frames = static_cast<int>(std::lround(show.seconds * static_cast<float>(s.fps)));
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < frames; ++i) {
    direct(static_cast<float>(i) * dt);
    // The order matters: pose the scene, ask for the capture, step the world, then read the
    // picture back.
    platform.render().CaptureNextFrame();
    world.Step(dt);
    int w = 0, h = 0;
    // AddFrame gets a bare pointer, so the picture must have the size given to the encoder in the
    // options.
    if (!platform.render().ReadFrame(rgba, w, h) || w != s.width || h != s.height) {
      std::cerr << "videomaker: frame " << i << " of " << show.file << " could not be read back\n";
      return false;
    }
    if (!encoder->AddFrame(rgba.data())) break;
  }
  // The sound, cut or padded with silence to the length of the pictures.
  std::vector<float> pcm = sound->samples();
  // Samples of the channels are interleaved. Rounding before multiplying keeps the end on a whole
  // set of channels: 4 s of stereo at 44100 is 176400 * 2 values. AddAudio below wants the count
  // per channel, so it divides again.
  pcm.resize(static_cast<std::size_t>(std::lround(show.seconds * options.audioRate)) *
                 options.audioChannels,
             0.f);
  encoder->AddAudio(pcm.data(), static_cast<int>(pcm.size()) / options.audioChannels);
  if (!encoder->Finish(error)) {
    std::cerr << "videomaker: " << error << "\n";
    return false;
  }
  return true;
}

// Returns the process exit code: 0 when the chosen shows were written, 1 on the first failure.
int Run(const Settings& s) {
  std::error_code ec;
  // A folder that already exists is not an error here, and the error code replaces an exception.
  fs::create_directories(s.out, ec);
  if (ec) {
    std::cerr << "videomaker: cannot create " << s.out << ": " << ec.message() << "\n";
    return 1;
  }
  Log::SetEchoToStderr(false);
  // A fixed seed gives random choices the same starting point on every run.
  Random::InitState(7);
  World world;
  InputSystem input;
  PhysicsWorld physics;
  AnimationSystem animation;
  auto platform = Platform::Create(
      {.headless = true, .frames = true, .width = s.width, .height = s.height, .vsync = false});
  // Checked before any system is added to the world, so returning here leaves nothing to take out
  // again.
  if (!platform->hasGpu()) {
    std::cerr << "videomaker: the videos are drawn with OpenGL and there is no GL context here ("
              << platform->error() << ")\n";
    return 1;
  }
  world.AddSystem(&input);
  world.AddSystem(&physics);
  world.AddSystem(&animation);
  platform->Install(world);
  // Record looks its sound up by name, so the clips must be loaded before the first show.
  ClipLibrary::Load(ContentDir() / "videos");

  int code = 0;
  for (const Show& show : Shows()) {
    // The whole file name has to match, extension included.
    if (!s.only.empty() && s.only != show.file) continue;
    auto start = std::chrono::steady_clock::now();
    if (!Record(world, *platform, show, s)) {
      code = 1;
      // Leaves the loop instead of returning, so the shutdown below still runs.
      break;
    }
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << "videomaker: " << (s.out / show.file).string() << " (" << show.seconds << " s, "
              << s.width << "x" << s.height << ") in " << took << " s\n";
  }
  // The world shuts down while its systems are still in place; they are then removed in reverse
  // order. They are locals declared after the world and destroyed before it, so it must not keep
  // pointers to them.
  world.Shutdown();
  platform->Uninstall();
  world.RemoveSystem(&animation);
  world.RemoveSystem(&physics);
  world.RemoveSystem(&input);
  return code;
}

}  // namespace
}  // namespace mc::videomaker

int main(int argc, char** argv) {
  mc::videomaker::Settings s;
  CLI::App app{"Makes Mech City's videos with the game's renderer."};
  app.add_option("--out", s.out, "Folder the videos are written to")->required();
  app.add_option("--width", s.width, "Picture width (even)")->check(CLI::Range(64, 3840));
  app.add_option("--height", s.height, "Picture height (even)")->check(CLI::Range(64, 2160));
  app.add_option("--fps", s.fps, "Pictures a second")->check(CLI::Range(1, 120));
  app.add_option("--only", s.only, "Make only this file (Talvex.mp4, RewardedClip.mp4)");
  // On a bad option or --help this macro prints the message and returns from main, so Run sees
  // only parsed settings.
  CLI11_PARSE(app, argc, argv);
  return mc::videomaker::Run(s);
}
