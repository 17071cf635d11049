/*
 * Shows a video by letting a clock choose the picture. Play opens the decoder, builds the screen
 * objects on first use and starts the sound; each LateUpdate then reads the clock, moves the
 * decoder up to it and hands over the pixels when the picture changed. The decoder pointer is also
 * state: null while playing_ is true means the timed fallback is running. Reaching the end leads
 * to Restart or Finish, while Stop drops both decoder and sound clip.
 */
#include "engine/platform/VideoPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/MediaFolder.h"
#include "engine/platform/VideoDecoder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace mc {

namespace {
// A picture is shown from the frame whose clock reaches its time; the slack absorbs the
// rounding of the sound's position (whole samples, read back as a float).
constexpr double kPictureSlack = 1e-4;
}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

int VideoPlayer::pictureIndex() const {
  return decoder_ ? decoder_->pictureIndex() : -1;
}

void VideoPlayer::EnsureScreen() {
  if (screenObject_) return;
  auto* screen = GameObject::Create("VideoScreen", &gameObject()->transform());
  screen->AddComponent<RectTransform>()->FillParent();
  screen->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  auto* black = screen->AddComponent<Image>();
  black->color = Color::Black();
  black->raycastTarget = false;  // touches reach the controls under and over the video
  // Under whatever else the player's object shows (an advertisement's countdown and close).
  screen->transform().SetSiblingIndex(0);
  // A child of the black image, so it is drawn over it; the black stays visible as bars where
  // preserveAspect leaves room.
  auto* picture = GameObject::Create("Picture", &screen->transform());
  picture->AddComponent<RectTransform>()->FillParent();
  picture_ = picture->AddComponent<RawImage>();
  picture_->preserveAspect = true;
  screenObject_ = screen;
  screen->SetActive(false);
}

void VideoPlayer::ShowScreen(bool on) {
  if (screenObject_) screenObject_->SetActive(on);
}

void VideoPlayer::Play(const std::string& file) {
  // Clears the previous clip too. StartSound decodes only when there is no clip, so without this a
  // new file would play the old file's sound.
  Stop();
  file_ = file;
  playing_ = true;
  startedAt_ = Time::unscaledTime;
  clock_ = 0.0;
  // Negative means no sound position has been read in this pass, which ReadClock tests.
  lastSoundTime_ = -1.0;
  std::string error;
  decoder_ = VideoDecoder::Open(MediaFile(file), error);
  if (!decoder_) {
    Log::Warning("video " + file + " cannot be played (" + error + "); showing the still card");
    return;
  }
  EnsureScreen();
  picture_->SetPixels(decoder_->width(), decoder_->height(), decoder_->picture().data());
  ShowScreen(true);
  StartSound();
}

void VideoPlayer::StartSound() {
  AudioSystem* mixer = AudioSystem::active();
  if (!mixer) return;  // nothing to hear, and no sound clock: game time paces the pictures
  if (!sound_ || !sound_->clip) {
    DecodedSound pcm;
    std::string error;
    // A failure here is not fatal: the pictures go on, paced by game time.
    if (!VideoDecoder::DecodeSound(MediaFile(file_), mixer->frequency(), pcm, error)) return;
    if (!sound_) {
      sound_ = gameObject()->AddComponent<AudioSource>();
      sound_->playOnAwake = false;
    }
    sound_->clip =
        std::make_shared<AudioClip>(file_, std::move(pcm.samples), pcm.frequency, pcm.channels);
  }
  sound_->volume = volume;
  sound_->Play();
}

double VideoPlayer::ReadClock() {
  double game = Time::unscaledTime - startedAt_;
  if (sound_ && sound_->isPlaying()) {
    lastSoundTime_ = sound_->time();
    lastSoundAt_ = game;
    return lastSoundTime_;
  }
  if (lastSoundTime_ >= 0.0) return lastSoundTime_ + (game - lastSoundAt_);
  return game;
}

void VideoPlayer::Stop() {
  playing_ = false;
  decoder_.reset();
  if (sound_) {
    sound_->Stop();
    sound_->clip = nullptr;
  }
  ShowScreen(false);
}

void VideoPlayer::Restart() {
  // Needs an open decoder, which LateUpdate has checked. If rewinding fails, the video ends
  // instead of looping.
  if (!decoder_->Rewind()) {
    Finish();
    return;
  }
  startedAt_ = Time::unscaledTime;
  clock_ = 0.0;
  lastSoundTime_ = -1.0;
  picture_->SetPixels(decoder_->width(), decoder_->height(), decoder_->picture().data());
  if (sound_ && sound_->clip) {
    // The volume is applied only when a pass starts, so a change made during playback is heard
    // from the next pass.
    sound_->volume = volume;
    sound_->Play();
  }
}

void VideoPlayer::Finish() {
  if (decoder_ && !decoder_->error().empty())
    Log::Warning("video " + file_ + " stopped at picture " +
                 std::to_string(decoder_->pictureIndex()) + ": " + decoder_->error());
  // The last picture stays until the player is stopped or its scene goes.
  playing_ = false;
  if (sound_) sound_->Stop();
}

void VideoPlayer::LateUpdate() {
  if (!playing_) return;
  if (!decoder_) {
    // The small tolerance keeps rounding in the time difference from costing an extra frame.
    if (Time::unscaledTime - startedAt_ + 1e-6 >= fallbackSeconds) playing_ = false;
    return;
  }
  clock_ = ReadClock();
  if (decoder_->AdvanceTo(clock_ + kPictureSlack))
    picture_->SetPixels(decoder_->width(), decoder_->height(), decoder_->picture().data());
  // Tested after the advance, so the last picture is handed over before the end is handled. A
  // decoder error ends even a looping video.
  if (decoder_->EndedAt(clock_ + kPictureSlack)) {
    if (loop && decoder_->error().empty())
      Restart();
    else
      Finish();
  }
}

void VideoPlayer::OnDisable() {
  // A video that already finished is not stopped here and keeps its decoder and last picture.
  if (playing_) Stop();
}

}  // namespace mc
