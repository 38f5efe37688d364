// The settings file as players' machines have it: written by editors that add a byte-order mark
// or capitals, damaged, or not a file at all. The player's own file is never replaced.

#include <cstdlib>

#include "files_fixture.h"
#include "platform/sdl/settings.h"

namespace {

using files_test::FilesTest;
using platform::Settings;

// The leading byte-order mark is skipped and values are matched in any case, so no warning comes.
TEST(SettingsText, AByteOrderMarkAndCapitalsAreNoFault) {
  std::vector<std::string> warnings;
  const Settings settings = platform::parseSettings(
      "\xEF\xBB\xBF"
      "fullscreen = YES\nscaling = Integer\ndrawing = RENDERER\n",
      warnings);
  // warnings[0] is only read to describe a failure, and then the vector is not empty.
  EXPECT_TRUE(warnings.empty()) << warnings[0];
  EXPECT_TRUE(settings.fullscreen);
  EXPECT_EQ(settings.scaling, platform::Scaling::kInteger);
  EXPECT_EQ(settings.drawing, platform::Drawing::kRenderer);
  // The same vector is reused, and the second parse must add nothing to it.
  EXPECT_FALSE(platform::parseSettings("fullscreen = No\n", warnings).fullscreen);
  EXPECT_TRUE(warnings.empty());
}

// Each bad line is quoted with every non-printable byte shown as ?, so the escape, the NUL and
// each of the two bytes of the UTF-8 letter become ?. A line longer than 80 characters is quoted
// up to 80 and then followed by ....
TEST(SettingsText, ABadLineIsQuotedInPrintableCharactersOnlyAndCutShort) {
  const std::string longLine = "volume = " + std::string(10'000'000, '9');
  const struct {
    const char* what;
    std::string line;
    std::string quoted;
  } table[] = {
      {"a terminal escape sequence", "volume = \x1b[2J\x1b]0;owned\x07",
       "\"volume = ?[2J?]0;owned?\""},
      {"a NUL inside", std::string("colour = re\0d", 13), "\"colour = re?d\""},
      {"UTF-8 letters", "volume = f\xC3\xBCnf", "\"volume = f??nf\""},
      {"a 10 MB line", longLine, "\"" + longLine.substr(0, 80) + "\"..."},
  };
  for (const auto& c : table) {
    std::vector<std::string> warnings;
    platform::parseSettings("# first\n" + c.line + "\n", warnings);
    ASSERT_EQ(warnings.size(), 1u) << c.what;
    EXPECT_EQ(warnings[0].substr(0, c.quoted.size() + 10), "line 2, " + c.quoted + ": ") << c.what;
  }
}

// Points the settings at the case's folder for the life of the object.
class SettingsHome {
 public:
  // Keeps any previous XDG_CONFIG_HOME, points the variable at home, and makes home/quiventa,
  // where the tests place settings.conf.
  explicit SettingsHome(const std::string& home) {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_ = old;
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    std::filesystem::create_directories(home + "/quiventa");
  }
  ~SettingsHome() {
    // A previous value that was unset or empty both end with the variable unset.
    if (old_.empty()) {
      unsetenv("XDG_CONFIG_HOME");
    } else {
      setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    }
  }

 private:
  std::string old_;
};

struct UnreadableCase {
  const char* what;
  std::function<void(FilesTest&, const std::string& file)> make;
  const char* message;
};

TEST_F(FilesTest, ASettingsFileThatCannotBeReadIsReportedAndLeftAsItIs) {
  const UnreadableCase table[] = {
      {"a FIFO", [](FilesTest&, const std::string& file) { files_test::makeFifo(file); },
       "is a FIFO, not a regular file"},
      {"/dev/zero through a symbolic link",
       [](FilesTest&, const std::string& file) { files_test::makeLink("/dev/zero", file); },
       "is a character device, not a regular file"},
      {"a directory",
       [](FilesTest&, const std::string& file) { std::filesystem::create_directory(file); },
       "is a directory, not a regular file"},
      {"a file larger than 64 KiB",
       [](FilesTest&, const std::string& file) {
         // The 12 bytes of the setting line and 70000 # characters give 70012 bytes, above the
         // 65536-byte limit.
         std::ofstream(file) << "volume = 40\n" << std::string(70'000, '#');
       },
       "is too large: 70012 bytes, at most 65536 are read"},
      {"a dangling symbolic link",
       [](FilesTest& t, const std::string& file) { files_test::makeLink(t.path("gone"), file); },
       "No such file or directory"},
  };
  for (const UnreadableCase& c : table) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty folder, since the case before it left a FIFO, a link or a
    // directory at the same path.
    std::filesystem::remove_all(directory);
    const SettingsHome home(directory);
    const std::string file = path("quiventa/settings.conf");
    c.make(*this, file);
    const auto before = files_test::snapshot(directory);
    ::testing::internal::CaptureStderr();
    const Settings settings = platform::loadSettings();
    const std::string warned = ::testing::internal::GetCapturedStderr();
    // A volumePercent equal to the default shows that the defaults were used.
    EXPECT_EQ(settings.volumePercent, Settings{}.volumePercent);
    EXPECT_NE(warned.find(file), std::string::npos) << warned;
    EXPECT_NE(warned.find(c.message), std::string::npos) << warned;
    EXPECT_NE(warned.find("the defaults are used and the file is left as it is"), std::string::npos)
        << warned;
    // The snapshot must match: loadSettings neither replaces nor removes what it could not read.
    EXPECT_EQ(files_test::snapshot(directory), before);
  }
}

TEST_F(FilesTest, TheSettingsFileIsCreatedWholeOrNotAtAll) {
  const std::string mountPoint = path("config");
  std::filesystem::create_directory(mountPoint);
  const auto before = files_test::snapshot(directory);
  std::string why;
  // A file system too small for the defaults' text: the first run leaves nothing behind.
  const int status = files_test::inPrivateMountNamespace(
      [&] {
        if (!files_test::mountSmallFilesystem(mountPoint, 4096)) return 10;
        // Fill it, so that not one more block is free.
        std::ofstream(mountPoint + "/filler") << std::string(64 * 1024, 'x');
        const SettingsHome home(mountPoint);
        ::testing::internal::CaptureStderr();
        platform::loadSettings();
        const std::string warned = ::testing::internal::GetCapturedStderr();
        // Nothing half-written may be left where the settings file would go.
        if (std::filesystem::exists(mountPoint + "/quiventa/settings.conf")) return 11;
        if (warned.find("No space left on device; the defaults are used") == std::string::npos) {
          return 12;
        }
        return 0;
      },
      why);
  if (status < 0) GTEST_SKIP() << why;
  EXPECT_EQ(status, 0) << "the check that failed, numbered in the test";
  // After the lambda, the test's own folder must be the same as before.
  EXPECT_EQ(files_test::snapshot(directory), before);
}

}  // namespace
