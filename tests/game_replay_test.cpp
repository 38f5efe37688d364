// Recorded games replayed headless: plain-text traces compared with the files in tests/golden,
// and checks of the frames they show.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "bot/bot.h"
#include "bot/replay.h"
#include "game/entry.h"
#include "game/program_reset.h"
#include "game_test_support.h"
#include "platform/pc/keyboard.h"
#include "platform/recording/recording_backend.h"
#include "platform/video/frame.h"
#include "platform/video/png_file.h"
#include "platform/video/shown_screen.h"
#include "screens/high_scores.h"

namespace {

using gametest::pixel;
using gametest::regionEquals;
using gametest::textShown;

const std::filesystem::path kGoldenDir =
    std::filesystem::path(QUIVENTA_SOURCE_DIR) / "tests/golden";

std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// QUIVENTA_UPDATE_GOLDEN=1 rewrites the expected files from what the program does now.
bool updatingGoldens() {
  const char* update = std::getenv("QUIVENTA_UPDATE_GOLDEN");
  return update != nullptr && std::string(update) == "1";
}

void expectGolden(const std::string& name, const std::string& actual) {
  const std::filesystem::path path = kGoldenDir / name;
  if (updatingGoldens()) {
    std::ofstream(path) << actual;
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  const std::string expected = readFile(path);
  if (expected == actual) return;
  // Point at the first line that differs.
  std::istringstream e(expected);
  std::istringstream a(actual);
  std::string el;
  std::string al;
  int line = 0;
  while (true) {
    ++line;
    const bool moreE = static_cast<bool>(std::getline(e, el));
    const bool moreA = static_cast<bool>(std::getline(a, al));
    if (!moreE && !moreA) break;
    if (el != al || moreE != moreA) {
      FAIL() << name << " differs at line " << line << ":\n  expected: " << el
             << "\n  actual:   " << al;
    }
  }
}

// The golden frame hashes by rising step, from lines "step N frame HASH".
std::map<uint64_t, std::string> goldenFrameHashes(const std::string& name) {
  std::map<uint64_t, std::string> hashes;
  std::istringstream lines(readFile(kGoldenDir / name));
  std::string step;
  std::string frame;
  uint64_t number = 0;
  std::string hash;
  while (lines >> step >> number >> frame >> hash) hashes[number] = hash;
  return hashes;
}

// Writes the frame on view as a PNG into the build folder, for a person to look at; its path.
std::string writeFrameToLookAt(const std::string& fileName) {
  platform::Frame frame;
  platform::renderVisiblePage(platform::machine().vga, frame);
  const std::filesystem::path path = std::filesystem::path(QUIVENTA_BUILD_DIR) / fileName;
  std::string error;
  return platform::writePng(frame, path.string(), error)
             ? path.string()
             : "(" + path.string() + " not written: " + error + ")";
}

struct GoldenGame {
  const char* name;
  uint16_t seed;
};

// quit_resume: moves, turns and keys of every kind, Esc answered N, then Y.
// idle_game: nobody plays; the game ends when every well is blocked.
// bot_game: the bot's keys of one game, recorded; rows clear and levels end.
constexpr GoldenGame kGoldenGames[] = {{"quit_resume", 4660}, {"idle_game", 7}, {"bot_game", 2024}};

class Replay : public ::testing::Test {
 protected:
  gametest::LibraryDirectory library_;
};

TEST_F(Replay, GamesReplayToTheirGoldenTraces) {
  for (const GoldenGame& game : kGoldenGames) {
    SCOPED_TRACE(game.name);
    ReplayOptions options;
    options.seed = game.seed;
    options.keyScript = readFile(kGoldenDir / (std::string(game.name) + ".keys"));
    ASSERT_FALSE(options.keyScript.empty());
    options.trace = true;
    std::ostringstream out;
    std::string error;
    EXPECT_EQ(runReplay(options, out, error), 0) << error;
    expectGolden(std::string(game.name) + ".trace", out.str());
  }
}

// Holds the game to its word about quiet polls: until the time it names, unless it takes a key,
// no retrace shows a new picture, and time moves on only a retrace per poll.
class QuietWatch final : public platform::ForwardingBackend {
 public:
  using ForwardingBackend::ForwardingBackend;

  int quietRetraces = 0;
  std::vector<std::string> broken;  // how and when the word was broken

  void expectQuiet(platform::Machine& machine, uint64_t cycles) override {
    quietUntil_ = cycles;
    pollsAtWord_ = machine.polls;
    retracesAtWord_ = machine.retraces;
    inner_.expectQuiet(machine, cycles);
  }
  void keyTaken(platform::Machine& machine, platform::KeyCode key, uint64_t poll) override {
    quietUntil_ = 0;
    inner_.keyTaken(machine, key, poll);
  }
  void retrace(platform::Machine& machine) override {
    inner_.retrace(machine);
    const bool changed = screen_.changedTo(machine.vga);
    if (machine.clock.now() > quietUntil_) return;
    ++quietRetraces;
    const std::string at = " at cycle " + std::to_string(machine.clock.now());
    if (changed) broken.push_back("a new picture" + at);
    if (machine.retraces - retracesAtWord_ != machine.polls - pollsAtWord_) {
      broken.push_back("a retrace without its poll" + at);
    }
  }

 private:
  uint64_t quietUntil_ = 0;
  uint64_t pollsAtWord_ = 0;
  uint64_t retracesAtWord_ = 0;
  platform::ShownScreen screen_;
};

TEST_F(Replay, QuietPollsShowNothingNewUntilAKeyIsTaken) {
  for (const GoldenGame& game : kGoldenGames) {
    SCOPED_TRACE(game.name);
    platform::Machine machine;
    platform::HeadlessBackend keys(game.seed);
    std::string error;
    ASSERT_TRUE(
        typeKeyScript(readFile(kGoldenDir / (std::string(game.name) + ".keys")), keys, error))
        << error;
    QuietWatch watch(keys);
    runQuiventaOn(machine, watch);
    EXPECT_EQ(watch.broken, std::vector<std::string>{});
    // The word is given: in a game nobody plays, for most of the game.
    const int least =
        game.name == std::string("idle_game") ? static_cast<int>(machine.retraces / 2) : 100;
    EXPECT_GT(watch.quietRetraces, least) << "of " << machine.retraces << " retraces";
  }
}

TEST_F(Replay, KeyScriptTokensAreCheckedAndTyped) {
  platform::HeadlessBackend backend;
  std::string error;
  EXPECT_TRUE(typeKeyScript("S @3:Left\n@3:y\tEsc F1 PgDn ;", backend, error)) << error;
  for (const char* bad : {"@0:S", "@x:S", "@3", "@3:", "Banana", "@3:Nope"}) {
    error.clear();
    EXPECT_FALSE(typeKeyScript(bad, backend, error)) << bad;
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
}

TEST_F(Replay, TraceLinesAndGameEndText) {
  resetGameGlobals();
  gameState.level = 3;
  gameState.wave = 11;
  gameState.score = 4321;
  wells[2].active = 1;
  wells[8].blocked = 1;
  wells[8].cells[20][6] = 7;
  EXPECT_EQ(risingStepLine(12),
            "step 12 level 3 wave 11 score 4321 active 01000000 blocked 00000001");
  const std::string text = gameEndText();
  EXPECT_EQ(text.substr(0, text.find('\n')), "game over level 3 score 4321");
  EXPECT_NE(text.find("well 8\n"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 7), "000007\n");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 8 * 21);
  resetGameGlobals();
}

TEST_F(Replay, FrameFilesHoldTheVisibleIndicesAndTheDac) {
  const std::filesystem::path frame = library_.path() / "step3.frame";
  ReplayOptions options;
  options.seed = 4660;
  options.keyScript = "S @40:Esc y Q";
  options.frames.push_back({3, frame.string()});
  std::vector<uint8_t> expected;
  options.afterRisingStep = [&](uint64_t step) {
    if (step != 3) return;
    const platform::Vga& vga = platform::machine().vga;
    const auto pixels = vga.pagePixels(vga.visualPage());
    expected.assign(pixels.begin(), pixels.end());
    expected.insert(expected.end(), vga.dac().begin(), vga.dac().end());
  };
  std::ostringstream out;
  std::string error;
  EXPECT_EQ(runReplay(options, out, error), 0) << error;
  const std::string written = readFile(frame);
  ASSERT_EQ(written.size(), 64000u + 768u);
  EXPECT_TRUE(std::equal(written.begin(), written.end(), expected.begin(),
                         [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }));
  EXPECT_NE(out.str().find("game over level 1 score "), std::string::npos);
}

TEST_F(Replay, ARunEndingDuringTheNamePromptEndsWithStatusZeroAndNoEntry) {
  ReplayOptions options;
  options.seed = 4660;
  options.keyScript = "S @40:Esc y Enter a b";
  options.trace = true;
  std::ostringstream out;
  std::string error;
  EXPECT_EQ(runReplay(options, out, error), 0) << error;
  EXPECT_NE(out.str().find("game over level 1"), std::string::npos);
  EXPECT_EQ(out.str().find("high scores"), std::string::npos);
  EXPECT_EQ(kit::getVideoMode(), platform::kModeText80x25);  // still at the prompt
  for (const HighScoreEntry& entry : highScoreTable.entries) EXPECT_EQ(entry.score, 0);
}

// --- frames of a whole game, over synthetic artwork painted onto pages 2 and 3 at every poll

constexpr uint8_t kArtworkMark = 0xEE;

void paintArtworkIfMissing(platform::Machine& machine) {
  if (machine.vga.pixel(kSpritePage, 319, 199) == kArtworkMark) return;
  gametest::paintSyntheticArtwork();
  platform::Vga& vga = machine.vga;
  const int16_t active = vga.activePage();
  vga.setActivePage(kSpritePage);
  vga.setPixel(319, 199, kArtworkMark);
  vga.setActivePage(active);
}

// Every settled cell outside a rising piece's box shows its tile from the sprite page, every
// empty one the background.
::testing::AssertionResult wellsShownAsTheyStand() {
  const int page = platform::machine().vga.visualPage();
  for (int w = 1; w <= kWellCount; ++w) {
    for (int r = 1; r <= kWellRows; ++r) {
      for (int c = 1; c <= kWellColumns; ++c) {
        const Well& well = wells[w];
        if (well.active == 1 && c >= well.x && c <= well.x + 2 && r >= well.y && r <= well.y + 2) {
          continue;
        }
        const int x = wellColumnX(w, c);
        const int y = 6 * r + 48;
        const int v = well.cells[r][c];
        ::testing::AssertionResult shown =
            v > 0 ? regionEquals(page, x, y, 6, 6, 3, tileSpriteX(v, gameState.tileSet), 1)
                  : regionEquals(page, x, y, 6, 6, 2, x, y);
        if (!shown) return shown << " (well " << w << ", column " << c << ", row " << r << ")";
      }
    }
    if (wells[w].blocked == 1) {
      ::testing::AssertionResult marker =
          regionEquals(page, markerX(w), 33, 36, 19, 3, blockedMarker(w).x, 52);
      if (!marker) return marker << " (blocked marker of well " << w << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(Replay, BotGameFramesShowTheWellsAsTheyStand) {
  ReplayOptions options;
  options.seed = 2024;
  options.keyScript = readFile(kGoldenDir / "bot_game.keys");
  // R at a poll of the first level shows the second tile set from then on.
  options.keyScript += " @2000:R";
  bool firstRedrawChecked = false;
  options.prepare = [&](platform::HeadlessBackend& backend) {
    backend.onPoll([&](platform::Machine& machine, uint64_t poll) {
      if (poll == 1) {
        // The first redraw of the game, with the get-ready box over it.
        const int page = machine.vga.visualPage();
        EXPECT_TRUE(textShown(page, 207, 11, "SCORE: 20", 36, 2));
        EXPECT_TRUE(textShown(page, 113, 11, "WAVE: 1", 36, 2));
        EXPECT_TRUE(gametest::boxShown(page, kGetReadyBox));
        firstRedrawChecked = true;
      }
      paintArtworkIfMissing(machine);
    });
  };
  int32_t lastScore = 20;
  int lastLevel = 1;
  int rowClearsChecked = 0;
  int blockedChecked = 0;
  int secondSetChecked = 0;
  std::ostringstream hashes;
  // A frame whose hash differs from its golden is written as a PNG, the first few of them.
  constexpr int kFramesWrittenAtMost = 3;
  const std::map<uint64_t, std::string> goldenHashes = goldenFrameHashes("bot_game.frames");
  std::ostringstream differingFrames;
  int framesWritten = 0;
  options.afterRisingStep = [&](uint64_t step) {
    EXPECT_TRUE(wellsShownAsTheyStand()) << "step " << step;
    EXPECT_TRUE(textShown(platform::machine().vga.visualPage(), 207, 11,
                          "SCORE: " + std::to_string(gameState.score), 36, 2));
    // A step adds 100 x level per cleared row and 30 x level for a spawn attempt; the level
    // bonus of 1000 comes before the first step of a level.
    const int level = gameState.level;
    int32_t gain = gameState.score - lastScore - (level != lastLevel ? 1000 : 0);
    if (gain % (100 * level) != 0) gain -= 30 * level;
    if (gain >= 100 * level) ++rowClearsChecked;
    lastLevel = level;
    for (int w = 1; w <= kWellCount; ++w) blockedChecked += wells[w].blocked;
    if (gameState.tileSet == 64) ++secondSetChecked;
    if (step % 100 == 0) {
      std::ostringstream hash;
      hash << std::hex << platform::visiblePageHash(platform::machine().vga);
      hashes << "step " << step << " frame " << hash.str() << '\n';
      const auto golden = goldenHashes.find(step);
      const bool differs = golden == goldenHashes.end() || golden->second != hash.str();
      if (differs && !updatingGoldens() && framesWritten < kFramesWrittenAtMost) {
        ++framesWritten;
        differingFrames << "\n  step " << step << ": frame " << hash.str() << ", written to "
                        << writeFrameToLookAt("bot_game-step" + std::to_string(step) + ".png");
      }
    }
    lastScore = gameState.score;
  };
  std::ostringstream out;
  std::string error;
  EXPECT_EQ(runReplay(options, out, error), 0) << error;
  EXPECT_TRUE(firstRedrawChecked);
  EXPECT_GT(rowClearsChecked, 0);
  EXPECT_GT(blockedChecked, 0);
  EXPECT_GT(secondSetChecked, 0);
  EXPECT_EQ(framesWritten, 0) << "frames that differ from tests/golden/bot_game.frames:"
                              << differingFrames.str();
  expectGolden("bot_game.frames", hashes.str());
}

TEST_F(Replay, QuitBoxIsOnScreenWhileTheAnswerIsAwaited) {
  ReplayOptions options;
  options.seed = 99;
  options.keyScript = "S @25:Esc";
  bool boxSeen = false;
  options.prepare = [&](platform::HeadlessBackend& backend) {
    backend.onPoll([](platform::Machine& machine, uint64_t) { paintArtworkIfMissing(machine); });
    backend.onAwaitKey([&](platform::Machine& machine) {
      if (gameState.level == 0 || boxSeen) return false;  // the menu: let the run end
      const int page = machine.vga.visualPage();
      EXPECT_EQ(page, gameState.visiblePage());
      EXPECT_TRUE(gametest::boxShown(page, kQuitBox));
      boxSeen = true;
      machine.keys.push(*platform::keyCodeFromName("Y"));
      return true;
    });
  };
  std::ostringstream out;
  std::string error;
  EXPECT_EQ(runReplay(options, out, error), 0) << error;
  EXPECT_TRUE(boxSeen);
  EXPECT_NE(out.str().find("game over level 1"), std::string::npos);
}

}  // namespace
