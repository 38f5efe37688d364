// A run owns what it opens: however it ends, the files it opened are closed, so any number of
// runs can follow each other in one process.

#include <gtest/gtest.h>

#include "game/entry.h"
#include "game/program_reset.h"
#include "library/image_library.h"
#include "library/library_file.h"
#include "library_directory.h"
#include "platform/headless_backend.h"
#include "platform/pc/keyboard.h"

namespace {

// Help holds the image library open while it waits for its key; the script runs out there.
ProgramEnd runEndingInHelp(platform::Machine& machine) {
  platform::HeadlessBackend backend(0x1234);
  backend.typeWhenAwaited(*platform::keyCodeFromName("F1"));
  return runQuiventaOn(machine, backend);
}

TEST(RunOwner, RunsEndedWhileTheLibraryIsOpenLeaveNoFileOpen) {
  const gametest::LibraryDirectory library;
  platform::Machine machine;
  // More runs than the machine has file handles.
  for (int run = 1; run <= 3 * platform::FileTable::kMaxOpenFiles; ++run) {
    const ProgramEnd end = runEndingInHelp(machine);
    ASSERT_TRUE(end.byExit) << "run " << run;
    ASSERT_EQ(end.status, 0) << "run " << run;
    ASSERT_EQ(machine.files.openCount(), 0) << "run " << run;
  }
  // The next run on the same machine still finds its library, and quits from the menu.
  platform::HeadlessBackend backend(0x1234);
  backend.typeWhenAwaited(*platform::keyCodeFromName("Q"));
  const ProgramEnd end = runQuiventaOn(machine, backend);
  EXPECT_FALSE(end.byExit);
  EXPECT_EQ(end.status, 0);
  // Every handle is free again: the first open gets the first one.
  const platform::AttachedMachine attached(machine, backend);
  const int16_t handle = kit::openLibraryFile(kGameLibraryFileName);
  EXPECT_EQ(handle, 1);
  kit::closeLibraryFile(handle);
  resetGameGlobals();
}

TEST(RunOwner, TheFileTableClosesWhatItHoldsAndRefusesANinthFile) {
  const gametest::LibraryDirectory library;
  platform::FileTable table;
  for (int16_t expected = 1; expected <= platform::FileTable::kMaxOpenFiles; ++expected) {
    EXPECT_EQ(table.add(std::fopen(kGameLibraryFileName, "rb")), expected);
  }
  EXPECT_EQ(table.add(std::fopen(kGameLibraryFileName, "rb")), 0);
  EXPECT_EQ(table.add(nullptr), 0);
  table.close(3);
  EXPECT_EQ(table.file(3), nullptr);
  EXPECT_EQ(table.add(std::fopen(kGameLibraryFileName, "rb")), 3);
  EXPECT_EQ(table.file(0), nullptr);
  EXPECT_EQ(table.file(9), nullptr);
  table.closeAll();
  EXPECT_EQ(table.openCount(), 0);
}

}  // namespace
