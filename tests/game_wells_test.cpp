// The rules of the wells and pieces: collisions, rising, moves, turns, stamping, row clearing,
// the shapes, the queue and the spawn.

#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "game_test_support.h"
#include "sound/sounds.h"

namespace {

using gametest::GameFixture;
using gametest::patternFrom;
using gametest::patternText;
using gametest::putPiece;
using gametest::rowText;
using gametest::setRows;

// Tests that loop over a table call resetWells() before each case, so tiles and pieces from one
// case do not carry into the next.
class Wells : public GameFixture {};

// --- collision tests

// A piece's three box rows, "X.." style, top row first, and where its box stands.
struct PlacedPiece {
  const char* top;
  const char* middle;
  const char* bottom;
  // Grid column of the box's left column: with x = 2, the box covers columns 2 to 4 and the bar's
  // middle column is column 3.
  int x;
  // Grid row of the box's top row; rows number downward, so y = 5 puts a three-row shape in rows 5
  // to 7, and rising lowers y.
  int y;
};

struct CollisionCase {
  const char* name;
  PlacedPiece piece;
  std::vector<std::pair<int, int>> filled = {};  // grid cells (column, row) holding a tile
  // What the four tests report: 1 for a hit.
  int above = 0;
  int left = 0;
  int right = 0;
  // hitsWhenTurned: a tile where some filled cell would land after a turn. For the bar at (2, 5),
  // the top cell (3, 5) turns to (4, 6) and the bottom cell (3, 7) to (2, 6).
  int turned = 0;
};

TEST_F(Wells, CollisionTestsLookOnlyAtTheGridAroundTheFilledCells) {
  // Filled cells at grid (3, 5), (3, 6) and (3, 7); most cases put one tile next to one of them.
  constexpr PlacedPiece kBar{".X.", ".X.", ".X.", 2, 5};
  const CollisionCase cases[] = {
      {.name = "empty grid", .piece = kBar},
      {.name = "tile above the top cell", .piece = kBar, .filled = {{3, 4}}, .above = 1},
      {.name = "tile above an empty corner", .piece = kBar, .filled = {{2, 4}}},
      {.name = "tile left of the centre",
       .piece = kBar,
       .filled = {{2, 6}},
       .left = 1,
       .turned = 1},
      {.name = "tile right of the bottom", .piece = kBar, .filled = {{4, 7}}, .right = 1},
      {.name = "tile where the top turns to",
       .piece = kBar,
       .filled = {{4, 6}},
       .right = 1,
       .turned = 1},
      // The turn does not look at the centre; the rise does, through the bottom cell.
      {.name = "tile under the centre", .piece = kBar, .filled = {{3, 6}}, .above = 1},
      {.name = "left wall reads empty", .piece = {"X..", "X..", "XX.", 1, 8}},
      {.name = "right wall reads empty", .piece = {"..X", "..X", ".XX", 4, 8}},
      {.name = "row 0 reads empty", .piece = {"XXX", "...", "...", 2, 1}},
      {.name = "turn of a corner shape",
       .piece = {"X..", "X..", "XX.", 2, 10},
       .filled = {{4, 10}},
       .turned = 1},
      {.name = "only filled cells count",
       .piece = {"...", "XX.", ".XX", 2, 10},
       .filled = {{2, 10}, {3, 10}, {1, 11}},
       .above = 1,
       .left = 1,
       .turned = 1},
  };
  // In the wall and row-0 cases a test looks at column 0, column 7 or row 0; those read empty, so
  // the four results stay 0.
  for (const CollisionCase& test : cases) {
    SCOPED_TRACE(test.name);
    resetWells();
    const PlacedPiece& piece = test.piece;
    putPiece(3, patternFrom(piece.top, piece.middle, piece.bottom), piece.x, piece.y);
    // cells is indexed [row][column], the reverse of the (column, row) pairs in filled.
    for (auto [c, r] : test.filled) wells[3].cells[r][c] = 5;
    // Each test gives 1 or 0, not a count. In "only filled cells count", tiles (2, 10) and (3, 10)
    // both sit above filled cells (2, 11) and (3, 11), yet above is 1.
    EXPECT_EQ(hitsAbove(3), test.above);
    EXPECT_EQ(hitsLeft(3), test.left);
    EXPECT_EQ(hitsRight(3), test.right);
    EXPECT_EQ(hitsWhenTurned(3), test.turned);
  }
}

// --- rising step

TEST_F(Wells, RisingStepMovesTheBoxUpOrStopsAndStamps) {
  // Filled cells start at (3, 10), (3, 11), (4, 11) and (3, 12). The trailing argument of
  // patternFrom is the tile, here 1, which shows in rowText after stamping.
  putPiece(2, patternFrom(".X.", ".XX", ".X.", 1), 2, 10);
  // A free rise moves the whole box up one row, y from 10 to 9, and leaves the piece active.
  riseStep(2);
  EXPECT_EQ(wells[2].y, 9);
  EXPECT_EQ(wells[2].active, 1);

  wells[2].cells[7][4] = 6;  // in the way of the right-hand cell, now at (4, 10)
  riseStep(2);
  EXPECT_EQ(wells[2].y, 8);
  riseStep(2);
  EXPECT_EQ(wells[2].y, 7);
  riseStep(2);  // the right-hand cell at (4, 8) would land on the tile at (4, 7): stop
  EXPECT_EQ(wells[2].active, 0);
  // Stopping at y = 7, well clear of entry row 18, stamps the piece without blocking the well.
  EXPECT_EQ(wells[2].blocked, 0);
  // The stamped pattern at y = 7: (3, 7) beside the 6 at (4, 7), then (3, 8) and (4, 8), then (3,
  // 9).
  EXPECT_EQ(rowText(2, 7), "..16..");
  EXPECT_EQ(rowText(2, 8), "..11..");
  EXPECT_EQ(rowText(2, 9), "..1...");
}

TEST_F(Wells, InactiveWellDoesNotRise) {
  putPiece(4, patternFrom(".X.", ".X.", ".X."), 2, 10);
  wells[4].active = 0;
  riseStep(4);
  EXPECT_EQ(wells[4].y, 10);
  // Row 11 would hold the bar's middle cell if the step had stamped the piece.
  EXPECT_EQ(rowText(4, 11), "......");
}

TEST_F(Wells, AtTheTopThePatternRisesInsideItsBoxWhileItsTopRowIsEmpty) {
  struct Case {
    const char* name;
    PiecePattern start;
    std::vector<std::string> after;  // the pattern after each step that shifts it
  };
  // Each expected string is the pattern after one step. With two empty rows the pattern climbs
  // twice, a row per step, before the third step stamps it; with the top row filled the first step
  // stamps.
  const Case cases[] = {
      {"one empty row", patternFrom("...", "XX.", ".XX"), {"XX./.XX/..."}},
      {"two empty rows", patternFrom("...", "...", "XXX"), {".../XXX/...", "XXX/.../..."}},
      {"top row filled", patternFrom("XXX", "...", "..."), {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    resetWells();
    putPiece(1, test.start, 3, 1);
    for (const std::string& shifted : test.after) {
      riseStep(1);
      EXPECT_EQ(wells[1].active, 1);
      // At the top the box itself never leaves row 1; only the pattern moves inside it.
      EXPECT_EQ(wells[1].y, 1);
      EXPECT_EQ(patternText(patterns[1]), shifted);
    }
    riseStep(1);
    EXPECT_EQ(wells[1].active, 0);
    // Whatever is left of the pattern sits in row 1.
    EXPECT_NE(rowText(1, 1), "......");
  }
}

TEST_F(Wells, AtTheTopATileAboveStopsTheInBoxShift) {
  putPiece(1, patternFrom("...", "XX.", ".XX", 5), 3, 1);
  wells[1].cells[1][3] = 2;  // above the middle-left cell at (3, 2)
  // The shift is checked against the grid like a rise: the tile at (3, 1) stops it, and the
  // pattern is stamped unshifted into rows 2 and 3.
  riseStep(1);
  EXPECT_EQ(wells[1].active, 0);
  EXPECT_EQ(rowText(1, 1), "..2...");
  EXPECT_EQ(rowText(1, 2), "..55..");
  EXPECT_EQ(rowText(1, 3), "...55.");
}

TEST_F(Wells, APieceThatCannotLeaveTheEntryBlocksItsWellWithoutARowScan) {
  // Level 2 makes the later clear worth 100 × 2 = 200.
  gameState.level = 2;
  // Row 17 stops the piece; row 20 is full once the piece is stamped over it.
  setRows(6, 17, {"..3...", "......", "......", "77.777"});
  putPiece(6, patternFrom(".X.", ".X.", ".X.", 4), 2, 18);
  // The top cell at (3, 18) would rise onto the 3 at (3, 17), so the piece cannot leave entry row
  // 18.
  riseStep(6);
  EXPECT_EQ(wells[6].active, 0);
  EXPECT_EQ(wells[6].blocked, 1);
  EXPECT_EQ(rowText(6, 18), "..4...");
  EXPECT_EQ(rowText(6, 20), "774777");  // full, but not cleared
  // The score has not grown by a row's worth, so no row scan ran when this piece stopped.
  EXPECT_EQ(gameState.score, 20);

  // The next scan, started by a piece stopping in another well, clears it; the well stays
  // blocked.
  putPiece(1, patternFrom("X..", "...", "..."), 1, 1);
  riseStep(1);
  EXPECT_EQ(rowText(6, 20), "......");
  EXPECT_EQ(wells[6].blocked, 1);
  // One row at level 2: 100 × 2.
  EXPECT_EQ(gameState.score, 20 + 200);
}

// --- moves

struct MoveCase {
  const char* name;
  PiecePattern pattern;
  int x;
  std::vector<std::pair<int, int>> filled;
  // tiles placed at grid (column, row) before the move.
  bool right;
  int expectedX;
  // Expected pattern rows as "top/middle/bottom".
  const char* expectedPattern;
};

// Away from the wall the box moves by one column. At column 1 (left) or 4 (right) the box keeps x,
// and the pattern slides one column inside it only if the box column it would push out of is
// empty. A tile where any filled cell would go refuses the whole move, shift included.
TEST_F(Wells, MovesShiftInsideTheBoxAtTheWallsAndStopAtTiles) {
  const MoveCase cases[] = {
      {"left", patternFrom(".X.", ".X.", ".X."), 3, {}, false, 2, ".X./.X./.X."},
      {"left at the wall shifts", patternFrom(".X.", ".XX", ".X."), 1, {}, false, 1, "X../XX./X.."},
      {"left at the wall, left column filled",
       patternFrom("X..", "X..", "XX."),
       1,
       {},
       false,
       1,
       "X../X../XX."},
      {"left into a tile", patternFrom(".X.", ".X.", ".X."), 3, {{3, 11}}, false, 3, ".X./.X./.X."},
      {"left shift into a tile",
       patternFrom(".X.", ".X.", ".X."),
       1,
       {{1, 10}},
       false,
       1,
       ".X./.X./.X."},
      {"right", patternFrom(".X.", ".X.", ".X."), 2, {}, true, 3, ".X./.X./.X."},
      {"right at the wall shifts", patternFrom("...", "XX.", ".XX"), 4, {}, true, 4, ".../XX./.XX"},
      {"right at the wall shifts an empty column",
       patternFrom(".X.", "XX.", ".X."),
       4,
       {},
       true,
       4,
       "..X/.XX/..X"},
      {"right at the wall, right column filled",
       patternFrom("..X", "..X", ".XX"),
       4,
       {},
       true,
       4,
       "..X/..X/.XX"},
      {"right into a tile", patternFrom(".X.", ".X.", ".X."), 2, {{4, 12}}, true, 2, ".X./.X./.X."},
  };
  for (const MoveCase& test : cases) {
    SCOPED_TRACE(test.name);
    resetWells();
    // The moves take no well argument and act on gameState.currentWell.
    gameState.currentWell = 5;
    putPiece(5, test.pattern, test.x, 10);
    for (auto [c, r] : test.filled) wells[5].cells[r][c] = 3;
    if (test.right) {
      movePieceRight();
    } else {
      movePieceLeft();
    }
    EXPECT_EQ(wells[5].x, test.expectedX);
    // A move never changes y.
    EXPECT_EQ(wells[5].y, 10);
    EXPECT_EQ(patternText(patterns[5]), test.expectedPattern);
  }
}

TEST_F(Wells, MovesActOnTheCurrentWellOnly) {
  putPiece(2, patternFrom(".X.", ".X.", ".X."), 2, 10);
  putPiece(3, patternFrom(".X.", ".X.", ".X."), 2, 10);
  gameState.currentWell = 3;
  movePieceRight();
  EXPECT_EQ(wells[2].x, 2);
  EXPECT_EQ(wells[3].x, 3);
}

// --- turns

TEST_F(Wells, TurnMovesTheRingTwoPlacesClockwiseAboutTheBoxMiddle) {
  // Ring order is TL, TM, TR, MR, BR, BM, BL, ML, and the centre stays. For the first shape TL→TR,
  // ML→TM, BL→TL and BM→ML, giving "XXX/X../...".
  const std::pair<PiecePattern, const char*> cases[] = {
      {patternFrom("X..", "X..", "XX."), "XXX/X../..."},
      {patternFrom("...", "XX.", ".XX"), ".X./XX./X.."},
      {patternFrom(".X.", ".X.", ".X."), ".../XXX/..."},
      {patternFrom("...", "X.X", "XXX"), "XX./X../XX."},
      // A pattern shifted inside its box turns about the box's middle.
      {patternFrom("X..", "XX.", "X.."), "XXX/.X./..."},
  };
  for (const auto& [start, turned] : cases) {
    SCOPED_TRACE(patternText(start));
    resetWells();
    gameState.currentWell = 7;
    putPiece(7, start, 2, 9);
    turnPiece();
    EXPECT_EQ(patternText(patterns[7]), turned);
    // The box stays put; only the pattern inside it turns.
    EXPECT_EQ(wells[7].x, 2);
    EXPECT_EQ(wells[7].y, 9);
  }
}

TEST_F(Wells, TurnOntoAnyTileIsRefusedAsAWhole) {
  gameState.currentWell = 7;
  putPiece(7, patternFrom("X..", "X..", "XX."), 2, 9);
  wells[7].cells[9][4] = 1;  // where TL would go (TR's place); the other cells are free
  turnPiece();
  // The other three cells could have turned, but nothing changes: no partial turn.
  EXPECT_EQ(patternText(patterns[7]), "X../X../XX.");
}

// --- stamping

TEST_F(Wells, StampWritesTheTileUnderFilledCellsOnlyOverwritingTiles) {
  setRows(8, 4, {"888...", "888...", "888..."});
  putPiece(8, patternFrom(".X.", "XX.", "..."), 1, 4);
  // The tile is changed after putPiece; stamping writes whatever patterns[8].tile holds at that
  // moment.
  patterns[8].tile = 2;
  stampPiece(8);
  EXPECT_EQ(rowText(8, 4), "828...");
  // Under the pattern's empty cells the old 8s stay, while under the filled ones the 8s become 2.
  EXPECT_EQ(rowText(8, 5), "228...");
  EXPECT_EQ(rowText(8, 6), "888...");
}

// --- row clearing

TEST_F(Wells, ClearingEmptiesFullRowsMovesTheRowsBeneathUpAndScoresEach) {
  // rows is laid from firstRow downward in well 3; after is what those rows must read afterwards.
  // Every case starts the score at 20.
  struct Case {
    const char* name;
    int level;
    int firstRow;
    std::vector<std::string> rows;  // from firstRow down
    std::vector<std::string> after;
    int rowsCleared;
  };
  // Rows below a full row move up to close the gap. Row 20 has nothing below it, so it only
  // empties.
  const Case cases[] = {
      {"one row",
       1,
       9,
       {"1.....", "123456", "..3...", "4....."},
       {"1.....", "..3...", "4.....", "......"},
       1},
      {"two rows above one another",
       3,
       9,
       {"1.....", "111111", "222222", ".5...."},
       {"1.....", ".5....", "......", "......"},
       2},
      {"row 20 only empties", 2, 19, {"..6...", "777777"}, {"..6...", "......"}, 1},
      {"no full row", 1, 19, {"77777.", ".77777"}, {"77777.", ".77777"}, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    resetWells();
    gameState.level = static_cast<int16_t>(test.level);
    gameState.score = 20;
    setRows(3, test.firstRow, test.rows);
    // The return value is 1 if any row was cleared and 0 otherwise, not the number of rows.
    EXPECT_EQ(clearFullRows(), test.rowsCleared > 0 ? 1 : 0);
    for (std::size_t i = 0; i < test.after.size(); ++i) {
      EXPECT_EQ(rowText(3, test.firstRow + static_cast<int>(i)), test.after[i]) << "row " << i;
    }
    // 100 × level for each row, e.g. two rows at level 3 add 600, for 620.
    EXPECT_EQ(gameState.score, 20 + 100 * test.level * test.rowsCleared);
  }
}

// The score is a 32-bit long: past its largest value it wraps round to the smallest, as on the PC.
TEST_F(Wells, TheScoreWrapsAsA32BitTwosComplementNumber) {
  constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
  constexpr int32_t kSmallest = std::numeric_limits<int32_t>::min();
  gameState.level = 1;
  gameState.score = kLargest - 99;
  setRows(2, 20, {"111111"});
  EXPECT_EQ(clearFullRows(), 1);
  // (kLargest − 99) + 100 × 1 is one past the largest value and wraps to kSmallest.
  EXPECT_EQ(gameState.score, kSmallest);
  gameState.score = kLargest;
  addToScore(kLargest);
  // kLargest + kLargest is 2^32 − 2, which wraps to −2.
  EXPECT_EQ(gameState.score, -2);
  addToScore(2);
  EXPECT_EQ(gameState.score, 0);
}

TEST_F(Wells, ClearingScansEveryWellInOrder) {
  gameState.level = 4;
  setRows(1, 20, {"111111"});
  // Well 8's full row 1 is cleared and row 2 moves up into it.
  setRows(8, 1, {"222222", "3....."});
  EXPECT_EQ(clearFullRows(), 1);
  EXPECT_EQ(rowText(1, 20), "......");
  EXPECT_EQ(rowText(8, 1), "3.....");
  // Two rows, one in each well, at level 4: 2 × 100 × 4 = 800.
  EXPECT_EQ(gameState.score, 20 + 800);
}

TEST_F(Wells, EachClearedRowAsksForTwoRedrawsAndTheRowClearedSound) {
  buildSoundSequences();
  setRows(2, 10, {"111111", "2.....", "333333", "..4..."});
  // What the screen would be asked to show: well 2's rows 10 to 12 at each redraw.
  std::vector<std::string> shown;
  // Records well 2's rows 10 to 12 at each call, so the sequence shows the steps between redraws.
  ruleHooks.redrawPlayScreen = [&] {
    shown.push_back(rowText(2, 10) + " " + rowText(2, 11) + " " + rowText(2, 12));
  };
  clearFullRows();
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "...... 2..... 333333",  // the first full row emptied
                       "2..... 333333 ..4...",  // its gap closed
                       "2..... ...... ..4...",  // the second emptied
                       "2..... ..4... ......",  // and closed
                   }));
  EXPECT_EQ(gameState.drawPage, 0);  // no screen was drawn
  EXPECT_TRUE(kit::soundSequencePlaying());

  // With no hook set the rules run all the same.
  ruleHooks = RuleHooks{};
  setRows(2, 10, {"111111"});
  EXPECT_EQ(clearFullRows(), 1);
  // Row 11 still held "..4..." from the first clear, so closing the gap brings it into row 10.
  EXPECT_EQ(rowText(2, 10), "..4...");

  // With the sound off no sequence starts.
  freshMachine();
  kit::setVideoMode(platform::kMode320x200x256);
  gameState.soundOn = 0;
  setRows(2, 10, {"111111"});
  clearFullRows();
  EXPECT_FALSE(kit::soundSequencePlaying());
}

// --- shapes, queue, random numbers, spawn

TEST_F(Wells, ShapeTableGivesTheNineShapesAndTheirTiles) {
  // Index 0 is never read, so a shape number indexes its own entry.
  const std::pair<const char*, int> shapes[10] = {
      {"", 0},
      {".X./.XX/.X.", 1},
      {"X../X../XX.", 2},
      {"..X/..X/.XX", 3},
      {".X./.X./.X.", 4},
      {".../XX./.XX", 5},
      {".../.XX/XX.", 6},
      {".../XX./XX.", 7},
      {".../X.X/XXX", 8},
      {".X./XXX/.X.", 1},  // the plus has tile 1
  };
  for (int16_t shape = 1; shape <= 9; ++shape) {
    setPattern(0, shape);
    EXPECT_EQ(patternText(patterns[0]), shapes[shape].first) << "shape " << shape;
    EXPECT_EQ(patterns[0].tile, shapes[shape].second) << "shape " << shape;
  }
  setPattern(0, 10);  // out of range: unchanged
  EXPECT_EQ(patternText(patterns[0]), ".X./XXX/.X.");
  // Shape 0 leaves the tile of the last valid shape set, the plus's 1.
  setPattern(0, 0);
  EXPECT_EQ(patterns[0].tile, 1);
}

TEST_F(Wells, RandomUpToIsTheRemainderOfThePortableGenerator) {
  kit::seedRandom(1);  // the generator gives 16838, 5758, 10113 first
  // randomUpTo(n) takes the next number mod n plus 1, giving 1 to n: 16838 % 8 + 1 = 7.
  EXPECT_EQ(randomUpTo(8), 16838 % 8 + 1);
  EXPECT_EQ(randomUpTo(7), 5758 % 7 + 1);
  EXPECT_EQ(randomUpTo(2), 10113 % 2 + 1);
}

TEST_F(Wells, TakingAShapeShiftsTheQueueTowardsTheHead) {
  for (int i = 1; i <= kQueueLength; ++i) nextQueue[i] = static_cast<int16_t>(i % 7 + 1);
  // The head is at index 12, the far end of the queue.
  const int16_t head = nextQueue[12];
  kit::seedRandom(1);
  EXPECT_EQ(takeNextShape(), head);
  // Each entry moves one place toward the head, taking the value from index i − 1.
  for (int i = 2; i <= kQueueLength; ++i) EXPECT_EQ(nextQueue[i], (i - 1) % 7 + 1) << i;
  // Index 1 gets a fresh draw: with seed 1, 16838 % 7 + 1 = 4.
  EXPECT_EQ(nextQueue[1], 16838 % 7 + 1);
}

TEST_F(Wells, ShapesEightAndNineComeOnlyFromLevelSix) {
  kit::seedRandom(4321);
  for (int16_t level : {1, 5, 6, 9}) {
    gameState.level = level;
    std::set<int16_t> seen;
    // Fifty fills and takes per level are enough for every allowed shape to turn up.
    for (int fill = 0; fill < 50; ++fill) {
      fillQueue();
      for (int i = 1; i <= kQueueLength; ++i) seen.insert(nextQueue[i]);
      seen.insert(takeNextShape());
    }
    EXPECT_EQ(*seen.begin(), 1) << "level " << level;
    EXPECT_EQ(*seen.rbegin(), level <= 5 ? 7 : 9) << "level " << level;
    EXPECT_EQ(seen.size(), level <= 5 ? 7u : 9u) << "level " << level;
  }
}

TEST_F(Wells, SpawnGoesOnlyIntoAFreeWellAtTheEntryWithTheQueueHead) {
  kit::seedRandom(99);
  for (int round = 0; round < 40; ++round) {
    resetWells();
    // Wells 1..8 except one are busy: active or blocked.
    const int freeWell = round % 8 + 1;
    for (int w = 1; w <= 8; ++w) {
      if (w == freeWell) continue;
      if (w % 2 == 0) {
        wells[w].blocked = 1;
      } else {
        wells[w].active = 1;
      }
    }
    fillQueue();
    const int16_t head = nextQueue[12];
    const int16_t second = nextQueue[11];
    spawnPiece();
    ASSERT_EQ(wells[freeWell].active, 1) << "round " << round;
    EXPECT_EQ(wells[freeWell].y, 18);
    EXPECT_TRUE(wells[freeWell].x == 2 || wells[freeWell].x == 3);
    // Slot 0 serves as scratch, reset to a default pattern, to build the head shape's pattern for
    // the comparison.
    PiecePattern expected;
    patterns[0] = expected;
    setPattern(0, head);
    EXPECT_EQ(patternText(patterns[freeWell]), patternText(patterns[0]));
    // Spawning took the head, so the old second entry has moved up to index 12.
    EXPECT_EQ(nextQueue[12], second);
  }
}

TEST_F(Wells, SpawnColumnIsTwoOrThreeWithBothComing) {
  kit::seedRandom(7);
  std::set<int> columns;
  std::set<int> chosen;
  for (int round = 0; round < 60; ++round) {
    resetWells();
    fillQueue();
    spawnPiece();
    for (int w = 1; w <= 8; ++w) {
      if (wells[w].active == 1) {
        chosen.insert(w);
        columns.insert(wells[w].x);
      }
    }
  }
  EXPECT_EQ(columns, (std::set<int>{2, 3}));
  // Over 60 spawns into empty wells, each of the 8 wells is chosen at least once.
  EXPECT_EQ(chosen.size(), 8u);
}

TEST_F(Wells, SpawnDoesNothingWhenAllWellsAreBlockedOrBusy) {
  kit::seedRandom(5);
  fillQueue();
  const int16_t head = nextQueue[12];
  for (int w = 1; w <= 8; ++w) wells[w].blocked = 1;
  spawnPiece();
  for (int w = 1; w <= 8; ++w) EXPECT_EQ(wells[w].active, 0);
  wells[3].blocked = 0;
  wells[3].active = 1;
  spawnPiece();  // no free well: returns instead of drawing for ever
  // The head is unchanged, so no shape was taken from the queue.
  EXPECT_EQ(nextQueue[12], head);
}

TEST_F(Wells, SpawnToneSoundsOnlyWithTheSoundOn) {
  kit::seedRandom(5);
  fillQueue();
  backend_.clearSpeakerLog();
  spawnPiece();
  passCycles(1);
  const auto& log = backend_.speakerLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_TRUE(log[0].on);
  EXPECT_EQ(log[0].divisor, platform::speakerDivisor(600));
  EXPECT_FALSE(log[1].on);
  // The speaker goes off two ticks after it went on.
  EXPECT_EQ(log[1].cycles / platform::kCyclesPerTick - log[0].cycles / platform::kCyclesPerTick,
            2u);

  backend_.clearSpeakerLog();
  gameState.soundOn = 0;
  const uint64_t before = platform::machine().clock.now();
  spawnPiece();
  passCycles(1);
  EXPECT_TRUE(backend_.speakerLog().empty());
  // The clock moved only by the one cycle passed, so the spawn waited no time.
  EXPECT_EQ(platform::machine().clock.now(), before + 1);  // and no wait
}

TEST_F(Wells, CountsAndTheBlockedAndBusyTests) {
  EXPECT_EQ(countActivePieces(), 0);
  EXPECT_EQ(allWellsBusy(), 0);
  // Seven blocked wells are neither all blocked nor all busy.
  for (int w = 1; w <= 7; ++w) wells[w].blocked = 1;
  EXPECT_EQ(allWellsBlocked(), 0);
  EXPECT_EQ(allWellsBusy(), 0);
  wells[8].active = 1;
  EXPECT_EQ(countActivePieces(), 1);
  // allWellsBusy counts a well as busy if it is active or blocked; allWellsBlocked needs every
  // well blocked.
  EXPECT_EQ(allWellsBusy(), 1);
  EXPECT_EQ(allWellsBlocked(), 0);
  wells[8].active = 0;
  wells[8].blocked = 1;
  EXPECT_EQ(allWellsBlocked(), 1);
  // resetWells clears the blocked flags.
  resetWells();
  EXPECT_EQ(allWellsBlocked(), 0);
}

}  // namespace
