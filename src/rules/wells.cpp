#include "rules/wells.h"

#include "platform/pc/kit.h"
#include "rules/game_state.h"
#include "sound/sounds.h"

Well wells[kWellCount + 1];
PiecePattern patterns[kWellCount + 1];
int16_t nextQueue[kQueueLength + 1];
RuleHooks ruleHooks;

namespace {

// One pattern cell: 0..7 the ring cells, 8 the centre.
constexpr int kCentreCell = 8;

int16_t& patternCell(PiecePattern& p, int cell) {
  return cell == kCentreCell ? p.centre : p.ring[cell];
}
int cellColumn(int cell) {
  return cell == kCentreCell ? 1 : kRingColumn[cell];
}
int cellRow(int cell) {
  return cell == kCentreCell ? 1 : kRingRow[cell];
}

// 1 when any filled cell of well w's piece, moved by (dc, dr), lands on a filled grid cell.
int16_t hitsMoved(int16_t w, int dc, int dr) {
  Well& well = wells[w];
  PiecePattern& p = patterns[w];
  for (int cell = 0; cell <= kCentreCell; ++cell) {
    if (patternCell(p, cell) <= 0) continue;
    const int c = well.x + cellColumn(cell) + dc;
    const int r = well.y + cellRow(cell) + dr;
    if (gridCell(w, c, r) > 0) return 1;
  }
  return 0;
}

// Moves the pattern one cell inside its box: every cell takes the value of its neighbour at
// (dc, dr) from it; the cells whose neighbour lies outside the box empty.
void shiftPattern(PiecePattern& p, int dc, int dr) {
  int16_t box[3][3];
  for (int cell = 0; cell <= kCentreCell; ++cell) {
    box[cellRow(cell)][cellColumn(cell)] = patternCell(p, cell);
  }
  for (int cell = 0; cell <= kCentreCell; ++cell) {
    const int c = cellColumn(cell) + dc;
    const int r = cellRow(cell) + dr;
    patternCell(p, cell) = c >= 0 && c <= 2 && r >= 0 && r <= 2 ? box[r][c] : 0;
  }
}

void askForRedraw() {
  if (ruleHooks.redrawPlayScreen) ruleHooks.redrawPlayScreen();
}

bool rowIsFull(const Well& well, int r) {
  for (int c = 1; c <= kWellColumns; ++c) {
    if (well.cells[r][c] <= 0) return false;
  }
  return true;
}

// The shape table: the filled cells of shapes 1 to 9 as (TL T TR R BR B BL L, centre), and tiles.
struct Shape {
  int16_t ring[8];
  int16_t centre;
  int16_t tile;
};
constexpr Shape kShapes[10] = {
    {{0, 0, 0, 0, 0, 0, 0, 0}, 0, 0},  // no shape 0
    {{0, 1, 0, 1, 0, 1, 0, 0}, 1, 1},  // .X. / .XX / .X.
    {{1, 0, 0, 0, 0, 1, 1, 1}, 0, 2},  // X.. / X.. / XX.
    {{0, 0, 1, 1, 1, 1, 0, 0}, 0, 3},  // ..X / ..X / .XX
    {{0, 1, 0, 0, 0, 1, 0, 0}, 1, 4},  // .X. / .X. / .X.
    {{0, 0, 0, 0, 1, 1, 0, 1}, 1, 5},  // ... / XX. / .XX
    {{0, 0, 0, 1, 0, 1, 1, 0}, 1, 6},  // ... / .XX / XX.
    {{0, 0, 0, 0, 0, 1, 1, 1}, 1, 7},  // ... / XX. / XX.
    {{0, 0, 0, 1, 1, 1, 1, 1}, 0, 8},  // ... / X.X / XXX
    // The plus takes tile 1, not 9: it looks like shape 1's tiles; there are only eight tiles.
    {{0, 1, 0, 1, 0, 1, 0, 1}, 1, 1},  // .X. / XXX / .X.
};

int16_t randomShape() {
  // Shapes 8 and 9 come only from level 6 on.
  return gameState.level <= 5 ? randomUpTo(7) : randomUpTo(9);
}

}  // namespace

int16_t gridCell(int16_t w, int c, int r) {
  // Row 0, column 0 and column 7 lie outside the well and read as empty.
  if (w < 1 || w > kWellCount || c < 1 || c > kWellColumns || r < 1 || r > kWellRows) return 0;
  return wells[w].cells[r][c];
}

void resetWells() {
  for (int w = 1; w <= kWellCount; ++w) {
    for (int r = 1; r <= kWellRows; ++r) {
      for (int c = 1; c <= kWellColumns; ++c) wells[w].cells[r][c] = 0;
    }
    wells[w].active = 0;
    wells[w].blocked = 0;
  }
}

int16_t hitsAbove(int16_t w) {
  return hitsMoved(w, 0, -1);
}
int16_t hitsLeft(int16_t w) {
  return hitsMoved(w, -1, 0);
}
int16_t hitsRight(int16_t w) {
  return hitsMoved(w, +1, 0);
}

int16_t hitsWhenTurned(int16_t w) {
  const Well& well = wells[w];
  const PiecePattern& p = patterns[w];
  for (int i = 0; i < 8; ++i) {
    if (p.ring[i] <= 0) continue;
    // Each ring cell lands where the ring cell two places further clockwise is now.
    const int to = (i + 2) % 8;
    if (gridCell(w, well.x + kRingColumn[to], well.y + kRingRow[to]) > 0) return 1;
  }
  return 0;  // the centre does not move and is not looked at
}

void riseStep(int16_t w) {
  Well& well = wells[w];
  PiecePattern& p = patterns[w];
  // 1. A piece that cannot leave the entry position blocks its well; no row scan follows.
  if (well.active == 1 && well.y == 18 && hitsAbove(w) == 1) {
    well.active = 0;
    well.blocked = 1;
    stampPiece(w);
    return;
  }
  // 2.
  if (well.active == 0) return;
  // 3. The box rises one row.
  if (well.y > 1) {
    if (hitsAbove(w) == 0) {
      --well.y;
      return;
    }
  } else if (p.ring[kTL] == 0 && p.ring[kT] == 0 && p.ring[kTR] == 0 && hitsAbove(w) == 0) {
    // 4. The box is at the top: the pattern rises inside it while its top row is empty.
    shiftPattern(p, 0, +1);
    return;
  }
  // 5. The piece stops.
  well.active = 0;
  stampPiece(w);
  clearFullRows();
}

void movePieceLeft() {
  const int16_t w = gameState.currentWell;
  if (hitsLeft(w) == 1) return;
  Well& well = wells[w];
  PiecePattern& p = patterns[w];
  if (well.x > 1) {
    --well.x;
  } else if (p.ring[kTL] == 0 && p.ring[kL] == 0 && p.ring[kBL] == 0) {
    shiftPattern(p, +1, 0);  // against the wall the pattern moves inside its box
  }
}

void movePieceRight() {
  const int16_t w = gameState.currentWell;
  if (hitsRight(w) == 1) return;
  Well& well = wells[w];
  PiecePattern& p = patterns[w];
  if (well.x < 4) {
    ++well.x;
  } else if (p.ring[kTR] == 0 && p.ring[kR] == 0 && p.ring[kBR] == 0) {
    shiftPattern(p, -1, 0);
  }
}

void turnPiece() {
  const int16_t w = gameState.currentWell;
  if (hitsWhenTurned(w) == 1) return;
  PiecePattern& p = patterns[w];
  int16_t turned[8];
  for (int i = 0; i < 8; ++i) turned[(i + 2) % 8] = p.ring[i];
  for (int i = 0; i < 8; ++i) p.ring[i] = turned[i];
}

void stampPiece(int16_t w) {
  Well& well = wells[w];
  PiecePattern& p = patterns[w];
  for (int cell = 0; cell <= kCentreCell; ++cell) {
    if (patternCell(p, cell) <= 0) continue;
    const int c = well.x + cellColumn(cell);
    const int r = well.y + cellRow(cell);
    // The box always lies inside the well; the test only guards the grid's bounds.
    if (c >= 1 && c <= kWellColumns && r >= 1 && r <= kWellRows) well.cells[r][c] = p.tile;
  }
}

int16_t clearFullRows() {
  int16_t anyCleared = 0;
  // Every well is scanned, not only the one whose piece stopped: a blocked well's full row
  // clears here too.
  for (int16_t w = 1; w <= kWellCount; ++w) {
    Well& well = wells[w];
    int16_t r = 1;
    while (r <= kWellRows) {
      if (!rowIsFull(well, r)) {
        ++r;
        continue;
      }
      if (gameState.soundOn == 1) startRowClearedSequence();
      for (int c = 1; c <= kWellColumns; ++c) well.cells[r][c] = 0;
      askForRedraw();
      closeRowGap(w, r);
      addToScore(static_cast<int32_t>(gameState.level) * 100);
      anyCleared = 1;
      // Row r now holds the row that was beneath it: look at it again.
    }
  }
  return anyCleared;
}

void closeRowGap(int16_t w, int16_t r) {
  Well& well = wells[w];
  for (int row = r; row <= kWellRows - 1; ++row) {
    for (int c = 1; c <= kWellColumns; ++c) well.cells[row][c] = well.cells[row + 1][c];
  }
  for (int c = 1; c <= kWellColumns; ++c) well.cells[kWellRows][c] = 0;
  askForRedraw();
}

int16_t countActivePieces() {
  int16_t count = 0;
  for (int w = 1; w <= kWellCount; ++w) count = static_cast<int16_t>(count + wells[w].active);
  return count;
}

int16_t allWellsBlocked() {
  int sum = 0;
  for (int w = 1; w <= kWellCount; ++w) sum += wells[w].blocked;
  return sum > 7 ? 1 : 0;
}

int16_t allWellsBusy() {
  int sum = 0;
  for (int w = 1; w <= kWellCount; ++w) sum += wells[w].active + wells[w].blocked;
  return sum > 7 ? 1 : 0;
}

void setPattern(int16_t index, int16_t shape) {
  if (shape < 1 || shape > 9 || index < 0 || index > kWellCount) return;
  PiecePattern& p = patterns[index];
  for (int i = 0; i < 8; ++i) p.ring[i] = kShapes[shape].ring[i];
  p.centre = kShapes[shape].centre;
  p.tile = kShapes[shape].tile;
}

void fillQueue() {
  for (int i = 1; i <= kQueueLength; ++i) nextQueue[i] = randomShape();
}

int16_t takeNextShape() {
  const int16_t head = nextQueue[kQueueLength];
  for (int i = kQueueLength; i >= 2; --i) nextQueue[i] = nextQueue[i - 1];
  nextQueue[1] = randomShape();
  return head;
}

int16_t randomUpTo(int16_t n) {
  if (n < 1) return 1;  // never asked for; keeps the remainder away from a division by 0
  return static_cast<int16_t>(kit::nextRandom() % n + 1);
}

void spawnPiece() {
  if (allWellsBlocked() == 1) return;
  // With no free well the draw below would never end; the wave loop never asks for that.
  if (allWellsBusy() == 1) return;
  int16_t w = randomUpTo(kWellCount);
  while (wells[w].active > 0 || wells[w].blocked > 0) w = randomUpTo(kWellCount);
  wells[w].active = 1;
  setPattern(w, takeNextShape());
  wells[w].x = static_cast<int16_t>(randomUpTo(2) + 1);
  wells[w].y = 18;
  if (gameState.soundOn == 1) playSpawnTone();
}
