// Long play: the bot plays one game of more than 200 levels, past the ten level pictures and with
// all nine shapes, and the heap holds no more at the end than after the first level.

#include <gtest/gtest.h>
#include <malloc.h>

#include <array>
#include <cstddef>

#include "bot/bot.h"
#include "game/wave_loop.h"
#include "library_directory.h"
#include "reliability_support.h"
#include "rules/game_state.h"
#include "rules/wells.h"

#if defined(__SANITIZE_ADDRESS__)
#define QUIVENTA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUIVENTA_ASAN 1
#endif
#endif
#ifdef QUIVENTA_ASAN
// From the sanitizer runtime (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr int kLevelsToPlay = 201;

// Bytes the program holds on the heap now.
std::size_t heapInUse() {
#ifdef QUIVENTA_ASAN
  return __sanitizer_get_current_allocated_bytes();
#else
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;  // the arena's blocks and the blocks mapped on their own
#endif
}

// No player keeps up from level 15 on, where a piece comes at every rising step; so that the bot
// can go on, a well whose tiles reach row 10 is emptied, and so is a blocked one, until the last
// level, where every well is blocked and the game ends.
void keepTheWellsOpen() {
  for (int w = 1; w <= kWellCount; ++w) {
    Well& well = wells[w];
    bool deep = false;
    for (int c = 1; c <= kWellColumns; ++c) deep = deep || well.cells[10][c] != 0;
    if ((deep && well.active == 0) || well.blocked == 1) {
      for (auto& row : well.cells) {
        for (int16_t& cell : row) cell = 0;
      }
      well.blocked = 0;
    }
  }
}

TEST(LongPlay, TwoHundredLevelsEndWithTheHeapAsAfterTheFirst) {
  const gametest::LibraryDirectory library;
  reliability::ProgramUnderTest program;
  reliability::GameWatch watch;
  platform::HeadlessBackend& headless = program.backend.headless;
  BotRecord record;
  attachBot(headless, 1, &record);

  std::size_t heapAfterFirstLevel = 0;
  std::size_t heapAtLastLevel = 0;
  // A fixed array, so that the test's own bookkeeping allocates nothing while the game runs.
  std::array<bool, 10> shapesSeen{};
  int16_t lastLevel = 0;
  watch.afterRisingStep = [&] {
    // The speaker log and the bot's script are the test's records, not the program's memory.
    headless.clearSpeakerLog();
    record.script.clear();
    const int16_t head = nextQueue[kQueueLength];
    if (head >= 0 && head <= 9) shapesSeen[static_cast<std::size_t>(head)] = true;
    if (gameState.level != lastLevel) {
      lastLevel = gameState.level;
      if (lastLevel == 2) heapAfterFirstLevel = heapInUse();
      if (lastLevel == kLevelsToPlay) heapAtLastLevel = heapInUse();
    }
    if (gameState.level < kLevelsToPlay) {
      keepTheWellsOpen();
    } else {
      reliability::blockEveryWell();
    }
  };

  EXPECT_EQ(program.run(), 0);
  // For docs/RELIABILITY.md (--gtest_output=xml shows them).
  ::testing::Test::RecordProperty("levels", gameState.level);
  ::testing::Test::RecordProperty("heap_after_first_level", std::to_string(heapAfterFirstLevel));
  ::testing::Test::RecordProperty("heap_at_last_level", std::to_string(heapAtLastLevel));
  EXPECT_EQ(watch.seen.gamesEnded, 1);
  EXPECT_EQ(watch.seen.highestLevel, kLevelsToPlay);
  EXPECT_EQ(gameState.level, kLevelsToPlay);
  EXPECT_EQ(shapesSeen,
            (std::array<bool, 10>{false, true, true, true, true, true, true, true, true, true}));
  EXPECT_GT(heapAfterFirstLevel, 0u);
  EXPECT_EQ(heapAtLastLevel, heapAfterFirstLevel);
}

}  // namespace
