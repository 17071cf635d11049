/*
 * Plays the clips of AudioSources through OpenAL voices, or through a clock per voice when OpenAL
 * cannot be used. A source holds one voice index from Register to Unregister, while one-shots
 * share a pool that grows up to its limit. Play binds the clip to the voice, applies the source's
 * settings and then starts it. EndFrame applies the registered sources' settings again and places
 * the listener before it renders, so the frame's samples use current values. Impl holds the
 * voices, the freed indices and a buffer per clip, and its State method tells whether a voice
 * plays.
 */
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
// The browser's OpenAL plays through Web Audio and has no loopback device (ALC_SOFT_loopback):
// runs that render in game time have no sound there. Float samples (AL_EXT_float32) it takes.
using LPALCRENDERSAMPLESSOFT = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
constexpr ALenum AL_FORMAT_MONO_FLOAT32 = 0x10010;
constexpr ALenum AL_FORMAT_STEREO_FLOAT32 = 0x10011;
#else
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace mc {
namespace {

// Frames rendered per call at most, to keep the scratch buffer small.
constexpr int kRenderChunk = 4096;

enum class VoiceState { Stopped, Playing, Paused };

// One OpenAL source, or its stand-in clock when OpenAL is not usable.
struct Voice {
  // 0 when OpenAL is not in use; State and GetTime then answer from the clock fields below.
  ALuint source = 0;
  AudioClipPtr clip;
  bool oneShot = false;
  std::uint64_t serial = 0;  // when the voice last started, for reusing the oldest one-shot
  // Stand-in clock.
  VoiceState state = VoiceState::Stopped;
  // Seconds into the clip. OpenAL tracks its own offset, so GetTime reads this only for a voice
  // without a source.
  double position = 0.0;
  float pitch = 1.f;
  bool loop = false;
};

struct Buffer {
  // Weak, so the buffer cache does not keep a clip alive, and so BufferFor can tell when an
  // address has passed to another clip.
  std::weak_ptr<const AudioClip> clip;
  ALuint id = 0;
};

// OpenAL is right-handed; the game has +Z forward.
void ToAl(const Vector3& v, ALfloat out[3]) {
  out[0] = v.x;
  out[1] = v.y;
  // Negating z mirrors one handedness into the other: a sound 5 ahead at (0, 0, 5) becomes (0, 0,
  // -5), which is ahead in OpenAL's default view.
  out[2] = -v.z;
}

}  // namespace

struct AudioSystem::Impl {
  Options options;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
  bool openal = false;      // an OpenAL context is current
  bool realDevice = false;  // playing on a sound card
  // May be true together with openal: the loopback fallback still renders to keep game time, and
  // Render then leaves the samples out of captured.
  bool silent = false;
  std::vector<float> captured;
  std::vector<float> scratch;
  // The fraction of a frame left over from earlier RenderSeconds calls, at least 0.
  double pendingFrames = 0.0;
  std::vector<AudioSource*> sources;
  std::vector<Voice> voices;
  // Slots of voices ready for reuse. Freed voices stay in the vector, because sources and oneShots
  // refer to the others by index.
  std::vector<int> freeVoices;
  std::vector<int> oneShots;
  std::unordered_map<const AudioClip*, Buffer> buffers;
  std::uint64_t serial = 0;

  void Open();
  void Close();
  bool OpenLoopback();

  int NewVoice(bool oneShot);
  void FreeVoice(int v);
  ALuint BufferFor(const AudioClipPtr& clip);
  void PurgeBuffers();
  void Bind(Voice& v, const AudioClipPtr& clip);
  void Apply(Voice& v, const AudioSource& s, float volumeScale, bool loop);
  void Start(Voice& v);
  VoiceState State(const Voice& v) const;
  void PlaceListener();
  void Render(int frames);
  void AdvanceClocks(double seconds);
};

void AudioSystem::Impl::Open() {
  if (options.output == Output::Device) {
    device = alcOpenDevice(nullptr);
    if (device) context = alcCreateContext(device, nullptr);
    if (context && alcMakeContextCurrent(context)) {
      realDevice = openal = true;
    } else {
      if (context) alcDestroyContext(context);
      if (device) alcCloseDevice(device);
      context = nullptr;
      device = nullptr;
      Log::Warning("Audio: no sound device could be opened; the game runs without sound");
      silent = true;
      openal = OpenLoopback();
    }
  } else {
    openal = OpenLoopback();
    if (!openal) {
      Log::Warning(
          "Audio: OpenAL loopback rendering is not available; the game runs without sound");
      silent = true;
    }
  }
  // The distance model belongs to the current context, so it can be set only after one is open.
  // The clamped linear model gives the fade between minDistance and maxDistance that Apply sets
  // up.
  if (openal) alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
}

bool AudioSystem::Impl::OpenLoopback() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  // Loopback is an extension, so its functions are looked up at run time; if one is missing the
  // caller goes on without OpenAL.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  renderSamples =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openLoopback || !renderSamples) return false;
  device = openLoopback(nullptr);
  if (!device) return false;
  // Float stereo at the game's rate; no HRTF and no limiter, so levels are exactly what the
  // sources ask for and every machine renders the same samples.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_FLOAT_SOFT,
                          ALC_FREQUENCY,
                          options.frequency,
                          ALC_HRTF_SOFT,
                          ALC_FALSE,
                          ALC_OUTPUT_LIMITER_SOFT,
                          ALC_FALSE,
                          0};
  context = alcCreateContext(device, attrs);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
    return false;
  }
  return true;
#endif
}

void AudioSystem::Impl::Close() {
  if (!openal) return;
  // Sources go before buffers, since OpenAL will not delete a buffer that is still attached to a
  // source. The context goes after both, because those calls need it current.
  for (auto& v : voices)
    if (v.source) {
      alSourceStop(v.source);
      alDeleteSources(1, &v.source);
    }
  voices.clear();
  for (auto& [key, b] : buffers) alDeleteBuffers(1, &b.id);
  buffers.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
  openal = false;
}

int AudioSystem::Impl::NewVoice(bool oneShot) {
  int index;
  if (!freeVoices.empty()) {
    index = freeVoices.back();
    freeVoices.pop_back();
  } else {
    index = static_cast<int>(voices.size());
    // Growing the vector can move every Voice, so a reference taken before NewVoice must not be
    // used after it. That is why an index is returned.
    voices.emplace_back();
  }
  Voice& v = voices[index];
  v = Voice{};
  v.oneShot = oneShot;
  if (openal) alGenSources(1, &v.source);
  return index;
}

void AudioSystem::Impl::FreeVoice(int index) {
  Voice& v = voices[index];
  if (v.source) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  // Resetting the slot also drops its hold on the clip, which lets PurgeBuffers delete the buffer
  // once nobody else keeps the clip.
  v = Voice{};
  freeVoices.push_back(index);
}

ALuint AudioSystem::Impl::BufferFor(const AudioClipPtr& clip) {
  Buffer& b = buffers[clip.get()];
  // The map is keyed by address alone, so a matching key is not enough: the weak pointer must
  // still lead to this very clip.
  if (b.id && b.clip.lock() == clip) return b.id;
  // A new clip, or a new clip at the address of one that is gone.
  if (b.id) alDeleteBuffers(1, &b.id);
  alGenBuffers(1, &b.id);
  b.clip = clip;
  ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
  alBufferData(b.id, format, clip->samples().data(),
               static_cast<ALsizei>(clip->samples().size() * sizeof(float)), clip->frequency());
  return b.id;
}

void AudioSystem::Impl::PurgeBuffers() {
  // Voices hold their clips, so a buffer whose clip is gone is bound to no source.
  for (auto it = buffers.begin(); it != buffers.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.id);
      it = buffers.erase(it);
    } else {
      ++it;
    }
  }
}

void AudioSystem::Impl::Bind(Voice& v, const AudioClipPtr& clip) {
  // With the same clip playback is left alone, so SetTime can move within a playing clip without
  // stopping it.
  if (v.clip == clip) return;
  if (v.source) {
    // OpenAL refuses to change the buffer of a source that is playing or paused, so it is stopped
    // first.
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, clip ? static_cast<ALint>(BufferFor(clip)) : 0);
  }
  v.clip = clip;
  v.state = VoiceState::Stopped;
}

void AudioSystem::Impl::Apply(Voice& v, const AudioSource& s, float volumeScale, bool loop) {
  // Only the source's own volume is capped at 1; volumeScale is just kept from going negative.
  // Volume 0.5 with scale 3 asks for a gain of 1.5, and mute overrides both.
  float gain = s.mute ? 0.f : std::clamp(s.volume, 0.f, 1.f) * std::max(volumeScale, 0.f);
  v.pitch = std::clamp(s.pitch, 0.f, 10.f);
  v.loop = loop;
  if (!v.source) return;
  ALuint id = v.source;
  alSourcef(id, AL_GAIN, gain);
  alSourcef(id, AL_PITCH, v.pitch);
  alSourcei(id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  if (s.spatialBlend <= 0.f) {
    // Flat: at the listener, no distance fade.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0.f, 0.f, 0.f);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.f);
  } else {
    ALfloat p[3];
    ToAl(s.gameObject() ? s.transform().position() : Vector3(0.f), p);
    // Keeps the reference distance above zero, and below, the maximum no smaller than it. With
    // distances 1 and 500 the gain at 250.5 is 1 - 249.5 / 499 = 0.5. Any spatialBlend above 0
    // gets this full treatment; it is not mixed with the flat sound.
    float minD = std::max(s.minDistance, 0.001f);
    alSourcei(id, AL_SOURCE_RELATIVE, AL_FALSE);
    alSourcefv(id, AL_POSITION, p);
    alSourcef(id, AL_REFERENCE_DISTANCE, minD);
    alSourcef(id, AL_MAX_DISTANCE, std::max(s.maxDistance, minD));
    alSourcef(id, AL_ROLLOFF_FACTOR, 1.f);
  }
}

void AudioSystem::Impl::Start(Voice& v) {
  v.serial = ++serial;
  v.state = VoiceState::Playing;
  v.position = 0.0;
  if (!v.source) return;
  // Rewind first: alSourcePlay on a paused source would resume it.
  alSourceRewind(v.source);
  alSourcePlay(v.source);
}

VoiceState AudioSystem::Impl::State(const Voice& v) const {
  // For a real source OpenAL is asked, because a clip that runs out stops there without v.state
  // being updated.
  if (!v.source) return v.state;
  ALint st = AL_STOPPED;
  alGetSourcei(v.source, AL_SOURCE_STATE, &st);
  return st == AL_PLAYING  ? VoiceState::Playing
         : st == AL_PAUSED ? VoiceState::Paused
                           : VoiceState::Stopped;
}

void AudioSystem::Impl::PlaceListener() {
  if (!openal) return;
  // Set before the listener lookup, so the overall volume works with no listener enabled; the
  // position and orientation then stay as last set.
  alListenerf(AL_GAIN, std::max(AudioListener::volume, 0.f));
  AudioListener* l = AudioListener::main();
  if (!l) return;
  const Transform& t = l->transform();
  ALfloat pos[3], orient[6];
  ToAl(t.position(), pos);
  ToAl(t.forward(), orient);
  // OpenAL takes the orientation as six floats, the forward vector followed by the up vector.
  ToAl(t.up(), orient + 3);
  alListenerfv(AL_POSITION, pos);
  alListenerfv(AL_ORIENTATION, orient);
}

void AudioSystem::Impl::Render(int frames) {
  while (frames > 0) {
    // 10000 frames, for example, are rendered as 4096, 4096 and 1808. Each frame takes two floats,
    // left and right.
    int n = std::min(frames, kRenderChunk);
    scratch.resize(static_cast<std::size_t>(n) * 2);
    renderSamples(device, scratch.data(), n);
    if (options.capture && !silent) captured.insert(captured.end(), scratch.begin(), scratch.end());
    frames -= n;
  }
}

void AudioSystem::Impl::AdvanceClocks(double seconds) {
  for (auto& v : voices) {
    if (v.state != VoiceState::Playing || !v.clip) continue;
    double length = v.clip->length();
    v.position += seconds * v.pitch;
    if (v.position < length) continue;
    if (v.loop && length > 0.0) {
      // Keeps the overshoot, so loops do not drift: in a 2 second clip at 1.9, a step of 0.1 at
      // pitch 2 gives 2.1 and wraps to 0.1.
      v.position = std::fmod(v.position, length);
    } else {
      v.position = 0.0;
      v.state = VoiceState::Stopped;
    }
  }
}

// ---------------------------------------------------------------- public

AudioSystem::AudioSystem() : AudioSystem(Options{}) {}

AudioSystem::AudioSystem(const Options& options) : impl_(std::make_unique<Impl>()) {
  impl_->options = options;
  impl_->options.frequency = std::max(options.frequency, 8000);
  impl_->Open();
}

AudioSystem::~AudioSystem() {
  // Detaches the sources that outlive the system, so their destructors do not call Unregister on
  // it and later calls look for another system.
  for (AudioSource* s : impl_->sources) {
    s->system_ = nullptr;
    s->voice_ = -1;
  }
  impl_->Close();
}

AudioSystem* AudioSystem::active() {
  return World::exists() ? World::current().FindSystem<AudioSystem>() : nullptr;
}
bool AudioSystem::device() const {
  return impl_->realDevice;
}
bool AudioSystem::silent() const {
  return impl_->silent;
}
int AudioSystem::frequency() const {
  return impl_->options.frequency;
}
const std::vector<float>& AudioSystem::captured() const {
  return impl_->captured;
}
void AudioSystem::ClearCapture() {
  impl_->captured.clear();
}

bool AudioSystem::WriteCapture(const std::filesystem::path& file) const {
  return WriteWav(file, impl_->captured, 2, impl_->options.frequency);
}

void AudioSystem::RenderSeconds(double seconds) {
  Impl& m = *impl_;
  // A sound card consumes samples in its own time, so there is nothing to render by hand.
  if (m.realDevice || seconds <= 0.0) return;
  if (!m.openal) return m.AdvanceClocks(seconds);
  m.pendingFrames += seconds * m.options.frequency;
  // Whole frames only; the remainder carries over so long runs stay exact.
  int frames = static_cast<int>(std::floor(m.pendingFrames + 1e-6));
  m.pendingFrames = std::max(0.0, m.pendingFrames - frames);
  m.Render(frames);
}

int AudioSystem::playingOneShots() const {
  int n = 0;
  for (int v : impl_->oneShots) n += impl_->State(impl_->voices[v]) == VoiceState::Playing;
  return n;
}

void AudioSystem::EndFrame() {
  Impl& m = *impl_;
  // One-shots are not in sources, so they keep the volume, pitch and position they were started
  // with.
  for (AudioSource* s : m.sources) m.Apply(m.voices[s->voice_], *s, 1.f, s->loop);
  m.PlaceListener();
  RenderSeconds(Time::unscaledDeltaTime);
  // Deleted clips leave their buffers behind until this sweep, which runs every 600 frames, about
  // ten seconds at 60 frames per second.
  if (m.openal && Time::frameCount % 600 == 0) m.PurgeBuffers();
}

void AudioSystem::SceneUnloading(Scene&) {
  for (int v : impl_->oneShots) {
    // Stopped voices stay in the pool, where PlayOneShot finds them free.
    Voice& voice = impl_->voices[v];
    voice.state = VoiceState::Stopped;
    if (voice.source) alSourceStop(voice.source);
  }
}

void AudioSystem::Register(AudioSource* source) {
  source->system_ = this;
  source->voice_ = impl_->NewVoice(false);
  impl_->sources.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
  impl_->FreeVoice(source->voice_);
  std::erase(impl_->sources, source);
  source->system_ = nullptr;
  source->voice_ = -1;
}

void AudioSystem::Play(AudioSource* source) {
  Voice& v = impl_->voices[source->voice_];
  // Binding a null clip detaches the old one, so a source whose clip was cleared falls silent
  // instead of replaying it.
  impl_->Bind(v, source->clip);
  if (!source->clip) return Stop(source);
  impl_->Apply(v, *source, 1.f, source->loop);
  impl_->Start(v);
}

void AudioSystem::Pause(AudioSource* source) {
  Voice& v = impl_->voices[source->voice_];
  // Pausing a stopped voice must do nothing, or a later UnPause would start it.
  if (impl_->State(v) != VoiceState::Playing) return;
  v.state = VoiceState::Paused;
  if (v.source) alSourcePause(v.source);
}

void AudioSystem::UnPause(AudioSource* source) {
  Voice& v = impl_->voices[source->voice_];
  if (impl_->State(v) != VoiceState::Paused) return;
  v.state = VoiceState::Playing;
  if (v.source) alSourcePlay(v.source);
}

void AudioSystem::Stop(AudioSource* source) {
  Voice& v = impl_->voices[source->voice_];
  v.state = VoiceState::Stopped;
  v.position = 0.0;
  if (v.source) alSourceStop(v.source);
}

bool AudioSystem::IsPlaying(const AudioSource* source) const {
  return impl_->State(impl_->voices[source->voice_]) == VoiceState::Playing;
}

bool AudioSystem::IsPaused(const AudioSource* source) const {
  return impl_->State(impl_->voices[source->voice_]) == VoiceState::Paused;
}

float AudioSystem::GetTime(const AudioSource* source) const {
  const Voice& v = impl_->voices[source->voice_];
  if (!v.source) return static_cast<float>(v.position);
  ALfloat seconds = 0.f;
  alGetSourcef(v.source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

void AudioSystem::SetTime(AudioSource* source, float seconds) {
  Voice& v = impl_->voices[source->voice_];
  impl_->Bind(v, source->clip);
  if (!v.clip) return;
  seconds = std::clamp(seconds, 0.f, v.clip->length());
  v.position = seconds;
  if (v.source) alSourcef(v.source, AL_SEC_OFFSET, seconds);
}

void AudioSystem::PlayOneShot(AudioSource* source, const AudioClipPtr& clip, float volumeScale) {
  Impl& m = *impl_;
  int chosen = -1;
  // A finished voice is preferred, then a new one while the pool is below its limit, and only then
  // is a sounding one cut off. The limit is at least 1, so the search for the oldest never meets
  // an empty pool.
  for (int v : m.oneShots)
    if (m.State(m.voices[v]) == VoiceState::Stopped) {
      chosen = v;
      break;
    }
  if (chosen < 0 && static_cast<int>(m.oneShots.size()) < std::max(m.options.oneShotVoices, 1)) {
    chosen = m.NewVoice(true);
    m.oneShots.push_back(chosen);
  }
  if (chosen < 0) {
    // All busy: the oldest one-shot gives way.
    chosen = *std::min_element(m.oneShots.begin(), m.oneShots.end(), [&](int a, int b) {
      return m.voices[a].serial < m.voices[b].serial;
    });
  }
  Voice& v = m.voices[chosen];
  m.Bind(v, clip);
  // Never looped, whatever the source's own setting, so the voice ends by itself and returns to
  // the pool.
  m.Apply(v, *source, volumeScale, false);
  m.Start(v);
}

}  // namespace mc
