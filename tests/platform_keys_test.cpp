#include <gtest/gtest.h>

#include "headless_machine_fixture.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/kit.h"

namespace {

using platform::KeyCode;

using KitKeys = HeadlessMachineTest;

TEST_F(KitKeys, PollNeverWaitsAndScriptedPollKeysArriveOnTheirPoll) {
  backend.typeBeforePoll(2, {'x', 0});
  EXPECT_EQ(kit::pollKey(), (KeyCode{0, 0}));
  EXPECT_EQ(kit::pollKey(), (KeyCode{'x', 0}));
  EXPECT_EQ(kit::pollKey(), (KeyCode{0, 0}));
  EXPECT_EQ(machine.clock.now(), 0u);
}

TEST_F(KitKeys, ReadKeyWaitsForTimedKeysAndEndsTheRunWhenNoneCanCome) {
  backend.typeAtTick(5, {0, platform::scan::kF1});
  backend.typeWhenAwaited({'q', 0});
  EXPECT_EQ(kit::readKey(), (KeyCode{0, platform::scan::kF1}));
  EXPECT_EQ(kit::tickCount(), 5u);
  EXPECT_EQ(kit::readKey(), (KeyCode{'q', 0}));
  EXPECT_THROW(kit::readKey(), platform::ProgramExit);
}

TEST_F(KitKeys, WaitForAnyKeyDiscardsWhatWasTypedBefore) {
  machine.keys.push({'a', 0});
  machine.keys.push({'b', 0});
  backend.typeWhenAwaited({'c', 0});
  backend.typeWhenAwaited({'d', 0});
  kit::waitForAnyKey();
  EXPECT_EQ(kit::readKey(), (KeyCode{'d', 0}));
}

TEST_F(KitKeys, ConsoleLineInputEchoesAndEditsAndStopsAtTheLimit) {
  kit::setVideoMode(platform::kModeText80x25);
  kit::consoleWrite("Name?\n");
  for (const char* name : {"a", "b", "Backspace", "c", "d", "e", "F1", "Enter"}) {
    backend.typeWhenAwaited(*platform::keyCodeFromName(name));
  }
  EXPECT_EQ(kit::consoleReadLine(3), "acd");
  const platform::TextScreen& screen = machine.vga.textScreen();
  EXPECT_EQ(screen.cell(0, 0).character, 'N');
  EXPECT_EQ(screen.cell(0, 1).character, 'a');
  EXPECT_EQ(screen.cell(1, 1).character, 'c');
  EXPECT_EQ(screen.cell(2, 1).character, 'd');
  EXPECT_EQ(screen.cell(3, 1).character, ' ');
  EXPECT_EQ(screen.cursorRow(), 2);
}

TEST_F(KitKeys, NumLockOnMakesTheKeypadGiveDigits) {
  EXPECT_FALSE(machine.numLock);
  kit::numLockOn();
  EXPECT_TRUE(machine.numLock);
}

}  // namespace
