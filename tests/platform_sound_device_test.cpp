// The sound device opens and closes on a thread of its own: asked in any order, as often as the
// game likes, it ends in the state last asked, calls for sound only while open, and closes
// cleanly.

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/sdl/sound_device.h"

namespace {

// SDL's sound without a sound card: the dummy driver, which calls for buffers at a sound card's
// pace. The environment and SDL are as they were afterwards.
class DummySound : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* before = std::getenv("SDL_AUDIODRIVER")) driverBefore_ = before;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  }
  void TearDown() override {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (driverBefore_) {
      setenv("SDL_AUDIODRIVER", driverBefore_->c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }

  static void countCall(void* calls, uint8_t* stream, int bytes) {
    SDL_memset(stream, 0, static_cast<std::size_t>(bytes));
    ++*static_cast<std::atomic<int>*>(calls);
  }
  platform::SoundFormat format() {
    return {.sampleRate = 48000, .bufferSamples = 480, .callback = &countCall, .userdata = &calls_};
  }
  // Whether `done` comes true within a few seconds.
  static bool comesTrue(const std::function<bool()>& done) {
    for (int i = 0; i < 500; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
  }

  std::atomic<int> calls_{0};

 private:
  std::optional<std::string> driverBefore_;
};

TEST_F(DummySound, ClosesAndOpensAgainAsAskedAndCallsOnlyWhileOpen) {
  platform::SoundDevice device;
  ASSERT_TRUE(device.open(format()));
  EXPECT_TRUE(comesTrue([&] { return calls_ > 0; }));

  device.want(false);
  ASSERT_TRUE(comesTrue([&] { return !device.isOpen(); }));
  // Closed, the device's thread has ended: no call comes any more.
  const int whileClosed = calls_;
  device.want(false);
  EXPECT_FALSE(device.isOpen());
  EXPECT_EQ(calls_, whileClosed);

  device.want(true);
  EXPECT_TRUE(comesTrue([&] { return device.isOpen() && calls_ > whileClosed + 2; }));
}

TEST_F(DummySound, EndsInTheStateLastAskedHoweverQuicklyAsked) {
  for (const bool last : {false, true}) {
    SCOPED_TRACE(last ? "open last" : "closed last");
    platform::SoundDevice device;
    ASSERT_TRUE(device.open(format()));
    for (int i = 0; i < 50; ++i) {
      device.want(false);
      device.want(true);
    }
    device.want(last);
    EXPECT_TRUE(comesTrue([&] { return device.isOpen() == last; }));
    device.close();
    EXPECT_FALSE(device.isOpen());
    device.want(true);  // after closing, nothing opens it again
    EXPECT_FALSE(device.isOpen());
  }
}

}  // namespace
