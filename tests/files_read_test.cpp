// Reading what a user names: only regular files, without blocking, within a bound, and ended by
// SIGINT or SIGTERM. Each case a real file or node in a folder of its own.

#include <signal.h>

#include <array>
#include <cstdio>

#include "files/read_file.h"
#include "files/stop_signals.h"
#include "files_fixture.h"
#include "library/byte_source.h"
#include "library/image_library.h"
#include "library/library_lookup.h"

namespace {

using files_test::FilesTest;

constexpr uint64_t kLimit = 1000;

struct ReadCase {
  const char* what;
  // Makes the path to read in `directory`, and returns it.
  std::function<std::string(FilesTest&)> make;
  bool readable;
  const char* message;          // part of the refusal
  bool tooLargeToRead = false;  // still a library the game opens: its walk is bounded instead
};

std::vector<ReadCase> readCases() {
  return {
      {"a regular file", [](FilesTest& t) { return t.writeText("plain", "hello"); }, true, ""},
      {"a symbolic link to a file",
       [](FilesTest& t) {
         files_test::makeLink(t.writeText("plain", "hello"), t.path("link"));
         return t.path("link");
       },
       true, ""},
      {"a read-only file",
       [](FilesTest& t) {
         const std::string file = t.writeText("kept", "hello");
         ::chmod(file.c_str(), 0444);
         return file;
       },
       true, ""},
      {"a FIFO no one writes to",
       [](FilesTest& t) {
         files_test::makeFifo(t.path("fifo"));
         return t.path("fifo");
       },
       false, "fifo is a FIFO, not a regular file"},
      {"/dev/zero through a symbolic link",
       [](FilesTest& t) {
         files_test::makeLink("/dev/zero", t.path("zero"));
         return t.path("zero");
       },
       false, "zero is a character device, not a regular file"},
      {"a directory",
       [](FilesTest& t) {
         std::filesystem::create_directory(t.path("folder"));
         return t.path("folder");
       },
       false, "folder is a directory, not a regular file"},
      {"nothing", [](FilesTest& t) { return t.path("absent"); }, false, "cannot open " /* path */},
      {"a dangling symbolic link",
       [](FilesTest& t) {
         files_test::makeLink(t.path("absent"), t.path("dangling"));
         return t.path("dangling");
       },
       false, "No such file or directory"},
      {"a sparse file larger than allowed",
       [](FilesTest& t) {
         const std::string file = t.writeText("large", "");
         std::filesystem::resize_file(file, kLimit + 1);
         return file;
       },
       false, "is too large: 1001 bytes, at most 1000 are read", true},
  };
}

TEST_F(FilesTest, ReadsTakeOnlyRegularFilesWithinTheirBound) {
  for (const ReadCase& c : readCases()) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(directory);
    std::filesystem::create_directory(directory);
    const std::string target = c.make(*this);
    const auto before = files_test::snapshot(directory);

    std::string text;
    std::string error;
    EXPECT_EQ(files::readWholeFile(target, kLimit, text, error), c.readable) << error;
    if (c.readable) {
      EXPECT_EQ(text, "hello");
    } else {
      EXPECT_NE(error.find(c.message), std::string::npos) << error;
      EXPECT_NE(error.find(target), std::string::npos) << error;
    }
    // The game's own open: a handle for any regular file, whatever its size (the walk over it is
    // bounded by its size instead).
    const int16_t handle = kit::openLibraryFile(target.c_str());
    EXPECT_EQ(handle != 0, c.readable || c.tooLargeToRead);
    kit::closeLibraryFile(handle);
    EXPECT_EQ(files_test::snapshot(directory), before);
  }
}

TEST_F(FilesTest, AFileThatGrowsIsReadToTheSizeItHadWhenOpened) {
  const std::string file = writeText("growing", "0123456789");
  files::OpenFile open = [&] {
    std::string error;
    return files::openRegularStream(file, error);
  }();
  ASSERT_TRUE(open);
  library::FileSource source(open.get());
  std::ofstream(file, std::ios::app) << "more";
  std::array<uint8_t, 64> buffer{};
  EXPECT_EQ(source.read(buffer), 10u);
  EXPECT_EQ(source.read(buffer), 0u);
}

// A handler standing for SDL's: it only notes the signal.
volatile sig_atomic_t passedOn = 0;
void noteOnly(int) {
  passedOn = 1;
}

// Puts SIGTERM's handler back and forgets the stop request when the test ends.
class SignalScope {
 public:
  SignalScope() { ::sigaction(SIGTERM, nullptr, &saved_); }
  ~SignalScope() {
    ::sigaction(SIGTERM, &saved_, nullptr);
    files::clearStopRequest();
    passedOn = 0;
  }

 private:
  struct sigaction saved_ {};
};

TEST_F(FilesTest, SigtermEndsALongLibraryWalkAndReachesTheHandlerBefore) {
  const SignalScope scope;
  ::signal(SIGTERM, noteOnly);
  files::watchStopSignals();
  // 64 MiB of empty entries: half a million headers to walk before "not found".
  const std::string library = writeText("huge.res", "");
  std::filesystem::resize_file(library, 64u << 20);
  std::string error;
  const files::OpenFile file = files::openRegularStream(library, error);
  ASSERT_TRUE(file) << error;
  library::FileSource source(file.get());

  ::raise(SIGTERM);
  EXPECT_EQ(passedOn, 1);
  EXPECT_TRUE(files::stopRequested());
  library::FoundEntry found;
  EXPECT_EQ(library::findEntry(source, "MENUSCRN.PCX", found), library::LookupResult::kNotFound);
  // The walk gave up at once: the file was not read past its first header.
  EXPECT_LE(std::ftell(file.get()), static_cast<long>(library::kEntryHeaderBytes));
  std::string text;
  EXPECT_FALSE(files::readWholeFile(writeText("small", "x"), kLimit, text, error));
  EXPECT_NE(error.find("was interrupted"), std::string::npos) << error;
}

}  // namespace
