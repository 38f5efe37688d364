// Writing what a user names: whole or not at all, through links to the real file, never over a
// device, a directory or a protected file, every failure told with the system's reason. Each case
// a real file or node in a folder of its own.

#include <signal.h>
#include <sys/resource.h>

#include <span>

#include "files/write_file.h"
#include "files_fixture.h"

namespace {

using files_test::FilesTest;

const std::string kNew = "new content";

// A view over the string's own bytes with no copy; it is valid only while the string lives, which
// holds for the global kNew and for temporaries used within one call.
std::span<const uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

mode_t modeOf(const std::string& path) {
  struct stat status {};
  // lstat reports a link itself rather than its target, and a failed call gives 0, which matches
  // no file type.
  return ::lstat(path.c_str(), &status) == 0 ? status.st_mode : 0;
}

struct WriteCase {
  const char* what;
  // Each case removes and recreates the folder first, so make starts from an empty directory.
  std::function<std::string(FilesTest&)> make;  // the path to write, made in the case's folder
  bool written;
  const char* message;  // part of the refusal
  // After the write: the names in the folder that changed, and how each should look now.
  std::function<void(FilesTest&, const std::string& target)> expectAfter;
};

std::vector<WriteCase> writeCases() {
  return {
      {"a new file", [](FilesTest& t) { return t.path("fresh"); }, true, "",
       [](FilesTest& t, const std::string& target) {
         EXPECT_EQ(FilesTest::readText(target), kNew);
         // The umask can only be read by setting it, so it is set to 0 and then put straight back;
         // with a mask of 022 a new file should get 0644.
         const mode_t mask = ::umask(0);
         ::umask(mask);
         EXPECT_EQ(modeOf(t.path("fresh")) & 07777, 0666 & ~mask);
       }},
      {"a file with its own permissions",
       [](FilesTest& t) {
         const std::string file = t.writeText("old", "old content");
         ::chmod(file.c_str(), 0604);
         return file;
       },
       true, "",
       [](FilesTest&, const std::string& target) {
         EXPECT_EQ(FilesTest::readText(target), kNew);
         // Replacing a file keeps its own permission bits rather than taking the umask's.
         EXPECT_EQ(modeOf(target) & 07777, 0604u);
       }},
      {"a symbolic link to a file",
       [](FilesTest& t) {
         t.writeText("real", "old content");
         // The link's target is relative, so it resolves against the link's folder to the file
         // "real".
         files_test::makeLink("real", t.path("link"));
         return t.path("link");
       },
       true, "",
       [](FilesTest& t, const std::string&) {
         EXPECT_TRUE(S_ISLNK(modeOf(t.path("link"))));
         EXPECT_EQ(FilesTest::readText(t.path("real")), kNew);
       }},
      {"a dangling symbolic link",
       [](FilesTest& t) {
         // A dangling link is written through: the file it names is created, and the link stays a
         // link.
         files_test::makeLink("made", t.path("link"));
         return t.path("link");
       },
       true, "",
       [](FilesTest& t, const std::string&) {
         EXPECT_TRUE(S_ISLNK(modeOf(t.path("link"))));
         EXPECT_EQ(FilesTest::readText(t.path("made")), kNew);
       }},
      {"a read-only file",
       [](FilesTest& t) {
         const std::string file = t.writeText("kept", "old content");
         ::chmod(file.c_str(), 0444);
         return file;
       },
       false, "kept is write-protected: nothing written", nullptr},
      {"a directory",
       [](FilesTest& t) {
         std::filesystem::create_directory(t.path("folder"));
         return t.path("folder");
       },
       false, "folder is a directory, not a regular file: nothing written", nullptr},
      {"a FIFO no one reads",
       [](FilesTest& t) {
         files_test::makeFifo(t.path("fifo"));
         return t.path("fifo");
       },
       false, "fifo is a FIFO, not a regular file: nothing written", nullptr},
      {"/dev/zero through a symbolic link",
       [](FilesTest& t) {
         files_test::makeLink("/dev/zero", t.path("zero"));
         return t.path("zero");
       },
       false, "zero is a character device, not a regular file: nothing written", nullptr},
      {"a file in a folder that is not there", [](FilesTest& t) { return t.path("absent/file"); },
       false, "No such file or directory", nullptr},
  };
}

TEST_F(FilesTest, WritesReplaceOnlyRegularFilesAndLeaveEverythingElseAsItWas) {
  for (const WriteCase& c : writeCases()) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(directory);
    std::filesystem::create_directory(directory);
    const std::string target = c.make(*this);
    const auto before = files_test::snapshot(directory);
    // Recorded so the end of each pass can check that /dev/zero is still the same character
    // device, never replaced through the link case.
    const struct stat zero = [] {
      struct stat status {};
      ::stat("/dev/zero", &status);
      return status;
    }();

    std::string error;
    EXPECT_EQ(files::writeFileWhole(target, bytesOf(kNew), error), c.written) << error;
    if (c.written) {
      c.expectAfter(*this, target);
      // Nothing else: no temporary file left, no other name touched.
      auto after = files_test::snapshot(directory);
      std::size_t changed = 0;
      // A name counts as changed if it is new or looks different; the link case changes only
      // "real", giving 1, while a leftover temporary file would be a second new name and fail both
      // checks.
      for (const auto& [name, seen] : after)
        changed += before.contains(name) && before.at(name) == seen ? 0 : 1;
      EXPECT_LE(changed, 1u);
      EXPECT_LE(after.size(), before.size() + 1);
    } else {
      EXPECT_NE(error.find(c.message), std::string::npos) << error;
      EXPECT_EQ(files_test::snapshot(directory), before);
    }
    struct stat zeroAfter {};
    ASSERT_EQ(::stat("/dev/zero", &zeroAfter), 0);
    EXPECT_TRUE(S_ISCHR(zeroAfter.st_mode));
    EXPECT_EQ(zeroAfter.st_ino, zero.st_ino);
  }
}

TEST_F(FilesTest, AWriteOverAFileSizeLimitFailsWithTheReasonAndKeepsTheOldFile) {
  const std::string file = writeText("kept", "old content");
  const auto before = files_test::snapshot(directory);
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  // In a child: the limit stays with it.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    const rlimit limit{4, 4};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    const bool written = files::writeFileWhole(file, bytesOf(kNew), error);
    // The result travels over the pipe as "1" or "0" followed by the error text.
    error = (written ? "1" : "0") + error;
    [[maybe_unused]] const ssize_t sent = ::write(pipeFds[1], error.data(), error.size());
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  std::string report;
  char chunk[256];
  // read returns 0 only after every write end is closed; the parent closed its own copy above, so
  // the loop ends when the child exits.
  for (ssize_t n; (n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;) report.append(chunk, n);
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Ended normally: SIGXFSZ did not kill it halfway.
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(report, "0cannot write " + file + ": File too large");
  EXPECT_EQ(files_test::snapshot(directory), before);
}

// The cases that need a file system of their own: a full one, and a device node that must never
// be replaced. Each runs in a child with a private mount namespace; the codes it returns say which
// check failed.
TEST_F(FilesTest, OnAFullFileSystemNothingIsLeftAndADeviceNodeIsNeverReplaced) {
  // The mount lives only in the child's namespace, so afterwards the folder should look exactly as
  // it did here.
  const std::string mountPoint = path("small");
  std::filesystem::create_directory(mountPoint);
  const auto before = files_test::snapshot(directory);
  std::string why;
  const int status = files_test::inPrivateMountNamespace(
      [&] {
        // 64 KiB cannot hold the 256 KiB write, so the write must fail with ENOSPC.
        if (!files_test::mountSmallFilesystem(mountPoint, 64 * 1024)) return 10;
        const std::string old = mountPoint + "/library.res";
        std::ofstream(old) << "old content";
        const std::string big(256 * 1024, 'x');
        std::string error;
        if (files::writeFileWhole(old, bytesOf(big), error)) return 11;
        if (error != "cannot write " + old + ": No space left on device") {
          std::fprintf(stderr, "%s\n", error.c_str());
          return 12;
        }
        if (FilesTest::readText(old) != "old content") return 13;
        // Only library.res may remain in the mount.
        if (std::distance(std::filesystem::directory_iterator(mountPoint),
                          std::filesystem::directory_iterator{}) != 1) {
          return 14;  // a temporary file was left
        }
        // A new file that does not fit must not be left behind partly written.
        if (files::createNewFile(mountPoint + "/settings.conf", bytesOf(big), error)) return 15;
        if (std::filesystem::exists(mountPoint + "/settings.conf")) return 16;

        const std::string node = mountPoint + "/null";
        if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return 17;
        if (files::writeFileWhole(node, bytesOf(kNew), error)) return 18;
        if (error != node + " is a character device, not a regular file: nothing written") {
          return 19;
        }
        struct stat status {};
        if (::lstat(node.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) return 20;
        return 0;
      },
      why);
  // A negative status means the private namespace or mount could not be set up; why holds the
  // reason.
  if (status < 0) GTEST_SKIP() << why;
  EXPECT_EQ(status, 0) << "the check that failed, numbered in the test";
  EXPECT_EQ(files_test::snapshot(directory), before);
}

TEST_F(FilesTest, ANewFileIsCreatedOnlyWhereNothingIs) {
  std::string error;
  EXPECT_TRUE(files::createNewFile(path("fresh"), bytesOf(kNew), error)) << error;
  EXPECT_EQ(readText(path("fresh")), kNew);
  const auto before = files_test::snapshot(directory);
  // The link names a file that is not there, so createNewFile must refuse it without following it;
  // the last check shows "elsewhere" was never created.
  files_test::makeLink("elsewhere", path("dangling"));
  const auto withLink = files_test::snapshot(directory);
  for (const char* name : {"fresh", "dangling"}) {
    EXPECT_FALSE(files::createNewFile(path(name), bytesOf("other"), error)) << name;
    EXPECT_EQ(error, "cannot create " + path(name) + ": File exists");
  }
  EXPECT_EQ(files_test::snapshot(directory), withLink);
  EXPECT_FALSE(std::filesystem::exists(path("elsewhere")));
}

}  // namespace
