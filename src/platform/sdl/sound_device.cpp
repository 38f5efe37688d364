/*
 * Plays sound through one SDL device, opened first on the caller's thread and afterwards opened
 * and closed by a keeper thread that the first want call starts. want records the wished state
 * under mutex_ and signals changed_. keep waits until the wish differs from the device's state,
 * makes the SDL call with the lock released, then records the outcome. close sets stopping_, joins
 * the keeper, then closes any device still open.
 */
#include "platform/sdl/sound_device.h"

#include <SDL.h>

namespace platform {

uint32_t SoundDevice::openNow() {
  SDL_AudioSpec wanted{};
  wanted.freq = format_.sampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = static_cast<Uint16>(format_.bufferSamples);
  wanted.callback = format_.callback;
  wanted.userdata = format_.userdata;
  SDL_AudioSpec got{};
  // SDL converts to whatever the device wants, so the callback always sees `wanted`.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
  if (device != 0) SDL_PauseAudioDevice(device, 0);
  return device;
}

bool SoundDevice::open(const SoundFormat& format) {
  format_ = format;
  const uint32_t device = openNow();
  std::lock_guard lock(mutex_);
  device_ = device;
  wantOpen_ = device != 0;
  return device != 0;
}

void SoundDevice::want(bool open) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || wantOpen_ == open) return;
    wantOpen_ = open;
    if (open) openFailed_ = false;
    if (!keeper_.joinable()) keeper_ = std::thread([this] { keep(); });
  }
  changed_.notify_one();
}

void SoundDevice::keep() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] {
      // A failed open does not retry on its own: the wish must turn to closed and back to open,
      // and want clears openFailed_ only then.
      return stopping_ || (wantOpen_ != (device_ != 0) && !(wantOpen_ && openFailed_));
    });
    if (stopping_) return;
    const bool opening = wantOpen_;
    const uint32_t closing = device_;
    // The lock is released for the slow SDL call so that want and isOpen are not held up
    // meanwhile; a wish changed during the call is acted on when the loop waits again.
    lock.unlock();
    uint32_t device = 0;
    if (opening) {
      device = openNow();
    } else {
      SDL_CloseAudioDevice(closing);  // waits for a callback in progress
    }
    lock.lock();
    device_ = device;
    openFailed_ = opening && device == 0;
  }
}

bool SoundDevice::isOpen() {
  std::lock_guard lock(mutex_);
  return device_ != 0;
}

void SoundDevice::close() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_one();
  if (keeper_.joinable()) keeper_.join();
  // After the join no keeper thread is left to change device_.
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
}

}  // namespace platform
