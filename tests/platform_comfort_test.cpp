// The player's comfort around the emulated PC: the settings file, how the picture is scaled to
// the window, and what a game controller types.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gamepad.h"
#include "platform/pc/keyboard.h"
#include "platform/sdl/settings.h"
#include "platform/video/frame.h"

namespace {

using platform::Scaling;
using platform::Settings;

TEST(SettingsFile, GoodLinesAreTakenAndBadOnesWarnedAboutAndIgnored) {
  std::vector<std::string> warnings;
  const Settings settings = platform::parseSettings(
      "# a comment\n"
      "scaling = integer   # and one after a value\n"
      "  fullscreen=yes\n"
      "drawing = renderer\n"
      "window_width = 1280\r\n"
      "window_height = 12x\n"  // not a number
      "volume = 101\n"         // out of range
      "colour = blue\n"        // unknown
      "drawing = gpu\n"        // not a choice
      "just words\n"
      "\n",
      warnings);
  // Every good line taken, every bad one leaving its setting as it was.
  Settings expected;
  expected.scaling = Scaling::kInteger;
  expected.fullscreen = true;
  expected.drawing = platform::Drawing::kRenderer;  // a bad line later keeps it
  expected.windowWidth = 1280;
  EXPECT_TRUE(settings == expected);
  ASSERT_EQ(warnings.size(), 5u);
  EXPECT_NE(warnings[0].find("line 6"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[4].find("just words"), std::string::npos) << warnings[4];
}

// Each warning names the line, the values the setting takes and the value used instead: the
// default, or what an earlier good line set.
TEST(SettingsFile, WarningsNameTheLineTheAllowedValuesAndTheValueUsed) {
  struct WarningCase {
    const char* text;
    const char* warning;
  };
  const WarningCase cases[] = {
      {"volume = 250", "line 1, \"volume = 250\": volume is 0 to 100; using 100"},
      {"volume = 40\nvolume = -1", "line 2, \"volume = -1\": volume is 0 to 100; using 40"},
      {"scaling = round", "line 1, \"scaling = round\": scaling is sharp or integer; using sharp"},
      {"drawing = gpu", "line 1, \"drawing = gpu\": drawing is window or renderer; using window"},
      {"fullscreen = maybe", "line 1, \"fullscreen = maybe\": fullscreen is yes or no; using no"},
      {"window_width = 12x",
       "line 1, \"window_width = 12x\": window_width is 320 to 16384; using 960"},
      {"\n\nwindow_height = 100",
       "line 3, \"window_height = 100\": window_height is 200 to 16384; using 720"},
      {"opening = short",
       "line 1, \"opening = short\": opening is whole or skippable; using whole"},
      {"colour = blue",
       "line 1, \"colour = blue\": not a setting this version knows (scaling, drawing, "
       "fullscreen, window_width, window_height, volume, opening, record, screenshots, "
       "high_scores); ignored"},
      {"just words",
       "line 1, \"just words\": not a setting this version knows (scaling, drawing, "
       "fullscreen, window_width, window_height, volume, opening, record, screenshots, "
       "high_scores); ignored"},
  };
  for (const WarningCase& c : cases) {
    std::vector<std::string> warnings;
    platform::parseSettings(c.text, warnings);
    ASSERT_EQ(warnings.size(), 1u) << c.text;
    EXPECT_EQ(warnings[0], c.warning);
  }
}

TEST(SettingsFile, TheDefaultTextReadsBackAsTheDefaults) {
  std::vector<std::string> warnings;
  const Settings settings = platform::parseSettings(platform::defaultSettingsText(), warnings);
  EXPECT_TRUE(warnings.empty());
  EXPECT_TRUE(settings == Settings{});
}

// Sets an environment variable for the life of the object, and puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_.empty()) {
      unsetenv(name_);
    } else {
      setenv(name_, old_.c_str(), 1);
    }
  }

 private:
  const char* name_;
  std::string old_;
};

TEST(SettingsFile, IsCreatedWithCommentsOnFirstRunThenRead) {
  const std::filesystem::path home =
      std::filesystem::temp_directory_path() / ("quiventa-settings-" + std::to_string(getpid()));
  std::filesystem::remove_all(home);
  const ScopedEnv config("XDG_CONFIG_HOME", home.string());
  const std::filesystem::path file = home / "quiventa" / "settings.conf";
  EXPECT_EQ(platform::settingsPath(), file);

  EXPECT_EQ(platform::loadSettings().windowWidth, Settings{}.windowWidth);
  std::ifstream created(file);
  std::stringstream text;
  text << created.rdbuf();
  EXPECT_EQ(text.str(), platform::defaultSettingsText());

  std::ofstream(file) << "volume = 40\nscaling = round\n";
  ::testing::internal::CaptureStderr();
  const Settings read = platform::loadSettings();
  const std::string warned = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(read.volumePercent, 40);
  EXPECT_EQ(read.scaling, Scaling::kSharp);
  EXPECT_NE(warned.find("scaling = round"), std::string::npos) << warned;
  std::filesystem::remove_all(home);
}

struct ScaleCase {
  const char* name;
  int width, height, outputWidth, outputHeight;
  Scaling scaling;
  platform::ScaledFrame expected;
};

TEST(ScaledFrame, WholeMultiplesThenTheFourByThreeArea) {
  const ScaleCase cases[] = {
      // 1000 x 500: the 4:3 area is 666 x 500; 320 x 200 enlarges 2 x 2 before the smooth fit.
      {"320x200 sharp", 320, 200, 1000, 500, Scaling::kSharp, {2, 2, {167, 0, 666, 500}}},
      {"320x400 sharp", 320, 400, 960, 720, Scaling::kSharp, {3, 1, {0, 0, 960, 720}}},
      {"640x480 sharp, exact", 640, 480, 640, 480, Scaling::kSharp, {1, 1, {0, 0, 640, 480}}},
      {"text sharp", 640, 400, 1920, 1080, Scaling::kSharp, {2, 2, {240, 0, 1440, 1080}}},
      // Integer: rows repeated whole times, the width from the 4:3 shape (533 = 400 * 4 / 3).
      {"320x200 integer", 320, 200, 1000, 500, Scaling::kInteger, {1, 2, {233, 50, 533, 400}}},
      {"320x200 integer big",
       320,
       200,
       1920,
       1200,
       Scaling::kInteger,
       {5, 6, {160, 0, 1600, 1200}}},
      {"320x400 integer", 320, 400, 1600, 1200, Scaling::kInteger, {5, 3, {0, 0, 1600, 1200}}},
      {"640x480 integer", 640, 480, 1000, 1000, Scaling::kInteger, {1, 1, {180, 260, 640, 480}}},
      // Too small a window for one whole multiple: the smooth fit after all.
      {"integer, tiny", 640, 480, 320, 240, Scaling::kInteger, {1, 1, {0, 0, 320, 240}}},
  };
  for (const ScaleCase& c : cases) {
    EXPECT_EQ(platform::scaleFrame(c.width, c.height, c.outputWidth, c.outputHeight, c.scaling),
              c.expected)
        << c.name;
  }
}

// Integer scaling in three windows: every row of the picture as tall as the next, the 4:3 shape
// of the old monitor kept, and the largest such picture that fits.
TEST(ScaledFrame, IntegerScalingKeepsTheFourByThreeShape) {
  struct Window {
    int width, height;
    int rowsTimes;  // how often each of the 200 rows is repeated
  };
  for (const Window window : {Window{960, 720, 3}, Window{1920, 1080, 5}, Window{1280, 1024, 4}}) {
    const platform::ScaledFrame scaled =
        platform::scaleFrame(320, 200, window.width, window.height, Scaling::kInteger);
    const platform::Viewport& target = scaled.target;
    SCOPED_TRACE(std::to_string(window.width) + "x" + std::to_string(window.height));
    EXPECT_EQ(scaled.prescaleY, window.rowsTimes);
    EXPECT_EQ(target.height, 200 * window.rowsTimes);
    EXPECT_LE(std::abs(target.width * 3 - target.height * 4), 2) << target.width;
    EXPECT_LE(target.x + target.width, window.width);
    EXPECT_LE(target.y + target.height, window.height);
    EXPECT_EQ(target.x, (window.width - target.width) / 2);
    EXPECT_EQ(target.y, (window.height - target.height) / 2);
    // Enlarged by whole multiples no wider than the target, then fitted across.
    EXPECT_EQ(scaled.prescaleX, target.width / 320);
  }
}

TEST(ScaledFrame, EnlargingRepeatsEveryPixelAcrossAndDown) {
  platform::Frame frame{2, 2, {1, 2, 3, 4}};
  platform::Frame out;
  platform::enlargeFrame(frame, 3, 2, out);
  ASSERT_EQ(out.width, 6);
  ASSERT_EQ(out.height, 4);
  const std::vector<uint32_t> expected = {1, 1, 1, 2, 2, 2,  //
                                          1, 1, 1, 2, 2, 2,  //
                                          3, 3, 3, 4, 4, 4,  //
                                          3, 3, 3, 4, 4, 4};
  EXPECT_EQ(out.argb, expected);
}

TEST(ScaledFrame, TheSharpScalerBlendsOnlyAtTheSeamsBetweenEnlargedPixels) {
  // Black and white, enlarged twice to 4 pixels, then fitted smoothly into 6.
  const platform::Frame frame{2, 1, {0xFF000000u, 0xFFFFFFFFu}};
  platform::SharpScaler scaler;
  std::vector<uint32_t> out(6);
  scaler.scale(frame, {2, 1, {0, 0, 6, 1}}, out.data(), 6);
  EXPECT_EQ(out[0], 0xFF000000u);
  EXPECT_EQ(out[1], 0xFF000000u);
  EXPECT_EQ(out[2], 0xFF2A2A2Au);  // a sixth of the way into white
  EXPECT_EQ(out[3], 0xFFD4D4D4u);  // five sixths
  EXPECT_EQ(out[4], 0xFFFFFFFFu);
  EXPECT_EQ(out[5], 0xFFFFFFFFu);

  // Whole multiples only: exactly the enlarged frame, down the rows too.
  const platform::Frame square{2, 2, {1, 2, 3, 4}};
  platform::Frame enlarged;
  platform::enlargeFrame(square, 3, 2, enlarged);
  std::vector<uint32_t> whole(8 * 4, 0xDEADu);  // a pitch of 8: the last two stay untouched
  scaler.scale(square, {3, 2, {0, 0, 6, 4}}, whole.data(), 8);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(whole[static_cast<std::size_t>(y * 8 + x)],
                x < 6 ? enlarged.argb[static_cast<std::size_t>(y * 6 + x)] : 0xDEADu)
          << x << ", " << y;
    }
  }
}

// The keys a run of pad buttons types, as the kit would report them with Num Lock on.
std::vector<platform::KeyCode> typedBy(platform::PadKeys& pad,
                                       std::initializer_list<platform::PadButton> buttons,
                                       bool textMode) {
  std::vector<platform::KeyCode> keys;
  for (platform::PadButton button : buttons) {
    for (const platform::KeyPress& press : pad.pressed(button, textMode, 0)) {
      if (const auto code = platform::translateKey(press, true)) keys.push_back(*code);
    }
  }
  return keys;
}

platform::KeyCode key(const char* name) {
  return *platform::keyCodeFromName(name);
}

TEST(Gamepad, EveryButtonTypesItsKey) {
  using platform::PadButton;
  const std::pair<PadButton, const char*> table[] = {
      {PadButton::kSouth, "Space"},     {PadButton::kEast, "5"},
      {PadButton::kWest, "n"},          {PadButton::kNorth, "y"},
      {PadButton::kBack, "Esc"},        {PadButton::kGuide, "F1"},
      {PadButton::kStart, "s"},         {PadButton::kLeftStick, "v"},
      {PadButton::kRightStick, "q"},    {PadButton::kLeftShoulder, "z"},
      {PadButton::kRightShoulder, "x"}, {PadButton::kLeftTrigger, "r"},
      {PadButton::kRightTrigger, "t"},  {PadButton::kUp, "Up"},
      {PadButton::kDown, "Down"},       {PadButton::kLeft, "Left"},
      {PadButton::kRight, "Right"},
  };
  platform::PadKeys pad;
  for (const auto& [button, name] : table) {
    const std::vector<platform::KeyCode> keys = typedBy(pad, {button}, false);
    ASSERT_EQ(keys.size(), 1u) << name;
    EXPECT_EQ(keys[0].ascii, key(name).ascii) << name;
    EXPECT_EQ(keys[0].scan, key(name).scan) << name;
    EXPECT_STRNE(platform::padButtonKeyName(button), "") << name;
  }
}

// The name line the pad spells at the text-mode prompt, kept as the console's line reader keeps
// it: at most `maxChars` characters, Backspace takes one back, Enter shows as '|'. Each button
// is pressed with the room the line has at that moment.
std::string spelledLine(platform::PadKeys& pad, const std::vector<platform::PadButton>& buttons,
                        int maxChars = 11, std::string line = {}) {
  for (platform::PadButton button : buttons) {
    const int room = maxChars - static_cast<int>(line.size());
    for (const platform::KeyPress& press : pad.pressed(button, true, room)) {
      const auto code = platform::translateKey(press, true);
      if (!code) continue;
      if (code->ascii == 8) {
        if (!line.empty()) line.pop_back();
      } else if (code->ascii == 13) {
        line += '|';
      } else if (static_cast<int>(line.size()) < maxChars) {
        line += static_cast<char>(code->ascii);
      }
    }
  }
  return line;
}

TEST(Gamepad, AtTheNamePromptThePadSpellsInPlace) {
  using platform::PadButton;
  platform::PadKeys pad;
  // Up Up: A then B in its place; Right keeps it; Down from nothing: the last character, a
  // blank; Down again: 9 in its place; Left takes it back; Up: A; Start ends the line.
  EXPECT_EQ(
      spelledLine(pad, {PadButton::kUp, PadButton::kUp, PadButton::kRight, PadButton::kDown,
                        PadButton::kDown, PadButton::kLeft, PadButton::kUp, PadButton::kStart}),
      "BA|");
  // Outside the text mode the same buttons are the play keys again.
  EXPECT_EQ(typedBy(pad, {PadButton::kUp}, false)[0].scan, key("Up").scan);
}

TEST(Gamepad, AFullNameKeepsItsLastLetterWhateverThePadTries) {
  using platform::PadButton;
  const std::string full = "ABCDEFGHIJK";  // 11 letters: the prompt's whole field
  // After the last letter is kept, each way of starting a twelfth one; then one that is kept,
  // taken back and started again.
  const std::vector<std::pair<const char*, std::vector<PadButton>>> table = {
      {"Up twice", {PadButton::kUp, PadButton::kUp}},
      {"Down twice", {PadButton::kDown, PadButton::kDown}},
      {"Up, keep, Up", {PadButton::kUp, PadButton::kRight, PadButton::kUp}},
      {"Down, South, Down, Up",
       {PadButton::kDown, PadButton::kSouth, PadButton::kDown, PadButton::kUp}},
  };
  for (const auto& [what, buttons] : table) {
    platform::PadKeys pad;
    EXPECT_EQ(spelledLine(pad, {PadButton::kRight}, 11, full), full) << what;
    EXPECT_EQ(spelledLine(pad, buttons, 11, full), full) << what;
  }
  // Taking the last letter back makes room again: the pad spells the eleventh anew.
  platform::PadKeys pad;
  EXPECT_EQ(spelledLine(pad, {PadButton::kLeft, PadButton::kUp, PadButton::kUp}, 11, full),
            "ABCDEFGHIJB");
}

}  // namespace
