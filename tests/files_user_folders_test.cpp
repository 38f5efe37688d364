// The player's folders, named in one place from the environment for every program: settings,
// kept files and pictures, and the screenshots setting on top of them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "files/user_folders.h"
#include "platform/sdl/settings.h"

namespace {

// Sets the variables for the life of the object (nullopt: unset), then puts back what was there.
class Environment {
 public:
  // Each variable's earlier value is recorded by set before it is changed, in the order HOME,
  // XDG_CONFIG_HOME, XDG_DATA_HOME.
  Environment(std::optional<std::string> home, std::optional<std::string> config,
              std::optional<std::string> data) {
    set("HOME", home);
    set("XDG_CONFIG_HOME", config);
    set("XDG_DATA_HOME", data);
  }
  ~Environment() {
    // Walking the saved list backwards means that, were a name set twice, its oldest value would
    // be applied last and so be the one left in place.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) apply(it->first, it->second);
  }
  // Copying is deleted so that only one destructor puts the saved values back; a copy's destructor
  // would restore them a second time.
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  void set(const char* name, const std::optional<std::string>& value) {
    // A null from getenv means the variable was unset and is saved as nullopt, so the destructor
    // unsets it rather than setting it empty; the text is copied into a string before setenv can
    // change what the pointer shows.
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    apply(name, value);
  }
  static void apply(const std::string& name, const std::optional<std::string>& value) {
    // An empty string is set as an empty variable, which differs from nullopt (unset); the table's
    // "" for XDG_DATA_HOME relies on that.
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(UserFolders, ComeFromTheEnvironmentAndNeverFromARelativePath) {
  const struct {
    const char* what;
    std::optional<std::string> home, config, data;
    std::string configFolder, dataFolder, picturesFolder;
  } table[] = {
      {"the home folder only", "/home/ada", std::nullopt, std::nullopt,
       "/home/ada/.config/quiventa", "/home/ada/.local/share/quiventa",
       "/home/ada/Pictures/quiventa"},
      {"XDG folders beat the home folder", "/home/ada", "/cfg", "/dat", "/cfg/quiventa",
       "/dat/quiventa", "/home/ada/Pictures/quiventa"},
      {"relative XDG folders are passed over", "/home/ada", "cfg", "", "/home/ada/.config/quiventa",
       "/home/ada/.local/share/quiventa", "/home/ada/Pictures/quiventa"},
      {"no home at all", std::nullopt, std::nullopt, std::nullopt, "", "", ""},
      {"a relative home", "ada", std::nullopt, "/dat", "", "/dat/quiventa", ""},
  };
  for (const auto& c : table) {
    // Made inside the loop, so each case starts from the environment as it was before the test,
    // restored at the end of the previous pass.
    const Environment environment(c.home, c.config, c.data);
    EXPECT_EQ(files::configFolder(), c.configFolder) << c.what;
    EXPECT_EQ(files::dataFolder(), c.dataFolder) << c.what;
    EXPECT_EQ(files::picturesFolder(), c.picturesFolder) << c.what;
  }
}

TEST(UserFolders, TheScreenshotsSettingNamesAFolderOrThePlayersPictures) {
  const Environment environment("/home/ada", std::nullopt, std::nullopt);
  const struct {
    std::string setting;
    std::string folder;
  } table[] = {
      {std::string(platform::kPlayersPicturesFolder), "/home/ada/Pictures/quiventa"},
      {"~/shots", "/home/ada/shots"},
      {"/srv/shots", "/srv/shots"},
      {"shots", "shots"},
  };
  for (const auto& c : table) {
    platform::Settings settings;
    settings.screenshotFolder = c.setting;
    // The players' pictures constant gives the pictures folder, "~/shots" is joined to HOME, and
    // both absolute and relative settings come back unchanged.
    EXPECT_EQ(platform::screenshotFolderOf(settings), c.folder) << c.setting;
  }
}

TEST(UserFolders, AFolderIsMadeWithItsParentsOrRefusedWithTheReason) {
  std::string root = ::testing::TempDir() + "folders_XXXXXX";
  // mkdtemp replaces the trailing XXXXXX in place, which is why the name is a mutable string and
  // data() is passed.
  ASSERT_NE(mkdtemp(root.data()), nullptr);
  std::ofstream(root + "/file") << "x";
  std::filesystem::create_symlink(root + "/file", root + "/link");
  const struct {
    std::string folder;
    bool made;
    std::string messagePart;
  } table[] = {
      {root + "/a/b/c", true, ""},
      {root + "/a/b/c", true, ""},  // already there
      {root + "/file/sub", false, "file/sub: Not a directory"},
      {root + "/link", false, "link: Not a directory"},
  };
  // The empty messagePart is found at position 0 of any error, so for the cases that succeed only
  // the returned flag is checked.
  for (const auto& c : table) {
    std::string error;
    EXPECT_EQ(files::makeFolders(c.folder, error), c.made) << c.folder;
    EXPECT_NE(error.find(c.messagePart), std::string::npos) << c.folder << ": " << error;
  }
  EXPECT_TRUE(std::filesystem::is_directory(root + "/a/b/c"));
  std::filesystem::remove_all(root);
}

}  // namespace
