#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace platform {

// Mono 16-bit sound, drawn by `callback` on the device's thread a buffer at a time.
struct SoundFormat {
  int sampleRate = 0;
  int bufferSamples = 0;
  void (*callback)(void* userdata, uint8_t* stream, int bytes) = nullptr;
  void* userdata = nullptr;
};

// The sound card's device, opened and closed again on a thread of its own once it is first open:
// a sound server can take tens of milliseconds to open a stream, and closing waits for the
// device's thread, and the game must wait for neither. While closed nothing of it wakes.
class SoundDevice {
 public:
  SoundDevice() = default;
  ~SoundDevice() { close(); }
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  // Opens the device for `format` on the caller's thread and starts it playing; whether it could.
  bool open(const SoundFormat& format);
  // Asks for the device open (playing) or closed; done soon after, on the keeper's thread.
  void want(bool open);
  // Closes the device, waiting for it, and ends the keeper's thread.
  void close();
  // Whether the device is open now (the keeper may not yet have done what was asked).
  bool isOpen();

 private:
  uint32_t openNow();
  // The keeper's thread: opens and closes the device as asked until told to stop.
  void keep();

  SoundFormat format_;
  std::mutex mutex_;
  std::condition_variable changed_;
  uint32_t device_ = 0;  // 0 while closed
  bool wantOpen_ = false;
  // An opening failed (the card went away): tried again only once closed and asked again.
  bool openFailed_ = false;
  bool stopping_ = false;
  std::thread keeper_;
};

}  // namespace platform
