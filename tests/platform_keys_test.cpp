/*
 * Drives the kit's keyboard calls on a headless machine whose backend delivers scripted keys:
 * typeBeforePoll delivers at a given poll, typeAtTick at a tick, and typeWhenAwaited when the kit
 * waits for a key. pollKey returns {0,0} when no key is there and never moves the clock. readKey
 * and consoleReadLine wait, and they throw ProgramExit once no scripted key can still arrive.
 * consoleReadLine also echoes to the text screen and leaves the room left on the line in
 * machine.lineRoom.
 */
#include <gtest/gtest.h>

#include <string>

#include "headless_machine_fixture.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/pc/kit.h"

namespace {

using platform::KeyCode;

using KitKeys = HeadlessMachineTest;

TEST_F(KitKeys, PollNeverWaitsAndScriptedPollKeysArriveOnTheirPoll) {
  // The key is delivered before the second poll, so the first and third polls see {0,0}.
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
  // Reading the F1 key waits until tick 5, so the tick count is 5 when readKey returns.
  EXPECT_EQ(kit::tickCount(), 5u);
  EXPECT_EQ(kit::readKey(), (KeyCode{'q', 0}));
  // Both scripted keys have been used, so a third read ends the run by throwing.
  EXPECT_THROW(kit::readKey(), platform::ProgramExit);
}

TEST_F(KitKeys, WaitForAnyKeyDiscardsWhatWasTypedBefore) {
  machine.keys.push({'a', 0});
  machine.keys.push({'b', 0});
  backend.typeWhenAwaited({'c', 0});
  backend.typeWhenAwaited({'d', 0});
  // The buffered a and b are discarded and c is the key waited for, so the next read gives d.
  kit::waitForAnyKey();
  EXPECT_EQ(kit::readKey(), (KeyCode{'d', 0}));
}

TEST_F(KitKeys, ConsoleLineInputEchoesAndEditsAndStopsAtTheLimit) {
  kit::setVideoMode(platform::kModeText80x25);
  kit::consoleWrite("Name?\n");
  // Backspace on an empty line, keys without a printable character and characters beyond the
  // limit do nothing; ~ (126) and Space (32) are printable.
  for (const char* name : {"Backspace", "a", "b", "Backspace", "c", "~", "d", "e", "F1", "Esc",
                           "Tab", "Up", "Backspace", "Space", "f", "Enter"}) {
    backend.typeWhenAwaited(*platform::keyCodeFromName(name));
  }
  // With a limit of 4: a, b and Backspace leave "a"; c and ~ make "ac~"; d fills the line to
  // "ac~d" and e is ignored. F1, Esc, Tab and Up type nothing; Backspace removes d, Space makes
  // "ac~ ", f is ignored, and Enter ends the line.
  EXPECT_EQ(kit::consoleReadLine(4), "ac~ ");
  const platform::TextScreen& screen = machine.vga.textScreen();
  EXPECT_EQ(screen.cell(0, 0).character, 'N');
  std::string echoed;
  for (int column = 0; column < 6; ++column)
    echoed += static_cast<char>(screen.cell(column, 1).character);
  // The erased d shows as a blank on row 1, and Enter leaves the cursor at the start of row 2.
  EXPECT_EQ(echoed, "ac~   ");
  EXPECT_EQ(screen.cursorRow(), 2);
  EXPECT_EQ(screen.cursorColumn(), 0);
}

TEST_F(KitKeys, ConsoleLineInputEndsTheRunWhenNoKeyCanCome) {
  kit::setVideoMode(platform::kModeText80x25);
  backend.typeWhenAwaited({'a', 0});
  EXPECT_THROW(kit::consoleReadLine(11), platform::ProgramExit);
}

TEST_F(KitKeys, ConsoleLineInputTellsHowMuchRoomTheLineHasLeft) {
  kit::setVideoMode(platform::kModeText80x25);
  EXPECT_EQ(machine.lineRoom, 0);
  // Waiting for a fourth key of at most four: room for one more (a game controller reads this).
  for (const char* name : {"a", "b", "Backspace", "c", "d"}) {
    backend.typeWhenAwaited(*platform::keyCodeFromName(name));
  }
  EXPECT_THROW(kit::consoleReadLine(4), platform::ProgramExit);
  // The keys a, b, Backspace, c and d leave "acd", three of four characters, so while the kit
  // waits for the next key lineRoom is 1.
  EXPECT_EQ(machine.lineRoom, 1);
  // A finished line leaves none.
  backend.typeWhenAwaited(*platform::keyCodeFromName("Enter"));
  kit::consoleReadLine(4);
  EXPECT_EQ(machine.lineRoom, 0);
}

TEST_F(KitKeys, NumLockOnMakesTheKeypadGiveDigits) {
  EXPECT_FALSE(machine.numLock);
  kit::numLockOn();
  EXPECT_TRUE(machine.numLock);
}

}  // namespace
