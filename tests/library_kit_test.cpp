/*
 * Opens image libraries through the kit's integer handles and checks what showing and closing
 * through them return and draw. Each test writes a small library into the test temporary
 * directory, gets a handle from kit::openLibraryFile, shows pictures by name into the fixture's
 * VGA, and closes the handle. A handle of 0 means no file was opened, and a show returns 0 when
 * drawn, -2 when the name is absent and -1 when the handle cannot be used.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/write_file.h"
#include "library/image_library.h"
#include "library_fixtures.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"

namespace {

using namespace library_test;

// Fails the calling test, without stopping it, when the write fails, yet still returns the path so
// that the later open fails on its own.
std::string writeLibrary(const std::string& fileName, const std::vector<uint8_t>& bytes) {
  const std::string path = ::testing::TempDir() + fileName;
  std::string error;
  EXPECT_TRUE(files::writeFileWhole(path, bytes, error)) << error;
  return path;
}

// A one-entry library whose only pixel and palette both come from `value`, so the pixel at (0, 0)
// tells which library was shown.
std::vector<uint8_t> onePixelLibrary(const char* name, uint8_t value) {
  return resfile::buildLibrary(
      {pcxEntry(name, mkres::encodePcx256(filledImage(1, 1, value), rulePalette(value)))});
}

// Each test starts in the 320x200 256-colour mode, with the machine attached to a headless backend
// for as long as the fixture lives.
class LibraryKit : public ::testing::Test {
 protected:
  void SetUp() override { machine_.vga.setMode(platform::kMode320x200x256); }
  platform::Vga& vga() { return machine_.vga; }

  platform::Machine machine_;
  platform::HeadlessBackend backend_;
  const platform::AttachedMachine attached_{machine_, backend_};
};

TEST_F(LibraryKit, SeveralHandlesServeTheirOwnFiles) {
  const std::string first = writeLibrary("kit_first.res", onePixelLibrary("ONE.PCX", 31));
  const std::string second = writeLibrary("kit_second.res", onePixelLibrary("TWO.PCX", 32));
  const int16_t a = kit::openLibraryFile(first.c_str());
  const int16_t b = kit::openLibraryFile(second.c_str());
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  EXPECT_NE(a, b);
  // Handle a holds only ONE.PCX, so the lower-case query still misses there and gives -2, and
  // draws nothing.
  EXPECT_EQ(kit::showLibraryPicture("two.pcx", 0, a), -2);
  EXPECT_EQ(kit::showLibraryPicture("two.pcx", 0, b), 0);
  EXPECT_EQ(vga().pixel(0, 0, 0), 32);
  // One handle serves any number of shows: each starts again at the beginning of the file.
  EXPECT_EQ(kit::showLibraryPicture("one.pcx", 0, a), 0);
  // Flags 1 keeps the palette yet draws, and a second show through the same handle still finds the
  // entry.
  EXPECT_EQ(kit::showLibraryPicture("one.pcx", 1, a), 0);
  EXPECT_EQ(vga().pixel(0, 0, 0), 31);
  EXPECT_EQ(kit::closeLibraryFile(a), 0);
  EXPECT_EQ(kit::closeLibraryFile(b), 0);
}

TEST_F(LibraryKit, BadHandlesFailToRewind) {
  const std::string path = writeLibrary("kit_bad.res", onePixelLibrary("ONE.PCX", 33));
  const int16_t handle = kit::openLibraryFile(path.c_str());
  ASSERT_NE(handle, 0);
  EXPECT_EQ(kit::closeLibraryFile(handle), 0);
  // The closed handle and values never handed out all fail a show with -1, while closing them
  // still returns 0.
  for (int16_t bad : {handle, int16_t{0}, int16_t{-1}, int16_t{9}, int16_t{32767}}) {
    EXPECT_EQ(kit::showLibraryPicture("ONE.PCX", 0, bad), -1) << bad;
    EXPECT_EQ(kit::closeLibraryFile(bad), 0);
  }
  // No bad handle drew anything, so the page keeps the value it had after the mode was set.
  EXPECT_EQ(vga().pixel(0, 0, 0), 0);
}

TEST_F(LibraryKit, AMissingFileGivesNoHandle) {
  EXPECT_EQ(kit::openLibraryFile((::testing::TempDir() + "no_such_library.res").c_str()), 0);
  EXPECT_EQ(kit::openLibraryFile(nullptr), 0);
}

TEST_F(LibraryKit, ShowKeepsPagesCursorAndColour) {
  const std::string path = writeLibrary("kit_state.res", onePixelLibrary("ONE.PCX", 34));
  const int16_t handle = kit::openLibraryFile(path.c_str());
  vga().setActivePage(3);
  vga().setVisualPage(1);
  vga().moveTo(17, 23);
  vga().setColour(36);
  EXPECT_EQ(kit::showLibraryPicture("ONE.PCX", 0, handle), 0);
  EXPECT_EQ(vga().pixel(3, 0, 0), 34);
  EXPECT_EQ(vga().activePage(), 3);
  EXPECT_EQ(vga().visualPage(), 1);
  EXPECT_EQ(vga().cursorX(), 17);
  EXPECT_EQ(vga().cursorY(), 23);
  EXPECT_EQ(vga().colour(), 36);
  kit::closeLibraryFile(handle);
}

}  // namespace
