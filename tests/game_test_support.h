#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/program_reset.h"
#include "game/wave_loop.h"
#include "library_directory.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/pc/font8x8.h"
#include "platform/pc/kit.h"
#include "rules/game_state.h"
#include "rules/wells.h"
#include "screens/play_layout.h"

namespace gametest {

// A fresh machine in the play mode, attached with a headless backend that has no keys, and fresh
// game globals; the globals are fresh again after the test.
class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetGameGlobals();
    kit::setVideoMode(platform::kMode320x200x256);
    gameState.level = 1;
    gameState.wave = 1;
    gameState.currentWell = 1;
    gameState.score = 20;
  }
  void TearDown() override { resetGameGlobals(); }
  // The machine as it was switched on: text mode, time 0, no keys.
  void freshMachine() { machine_ = platform::Machine{}; }
  // Lets emulated time run on by `cycles`, as a wait would.
  void passCycles(uint64_t cycles) {
    platform::advanceTo(machine_, backend_, machine_.clock.now() + cycles);
  }

  platform::Machine machine_;
  platform::HeadlessBackend backend_;
  const platform::AttachedMachine attached_{machine_, backend_};
};

// Fills well w's grid from pictures of its rows, starting at row `firstRow`: '.' empty, '1'..'8'
// the tile.
inline void setRows(int w, int firstRow, const std::vector<std::string>& rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (int c = 1; c <= kWellColumns; ++c) {
      const char ch = rows[i][static_cast<std::size_t>(c - 1)];
      wells[w].cells[firstRow + static_cast<int>(i)][c] =
          static_cast<int16_t>(ch == '.' ? 0 : ch - '0');
    }
  }
}

inline std::string rowText(int w, int r) {
  std::string text;
  for (int c = 1; c <= kWellColumns; ++c) {
    const int16_t v = wells[w].cells[r][c];
    text += v == 0 ? '.' : static_cast<char>('0' + v);
  }
  return text;
}

// A pattern from its three box rows, "X.." style, top row first.
inline PiecePattern patternFrom(const std::string& top, const std::string& middle,
                                const std::string& bottom, int16_t tile = 1) {
  const std::string rows[3] = {top, middle, bottom};
  PiecePattern p;
  for (int i = 0; i < 8; ++i) {
    p.ring[i] = rows[kRingRow[i]][static_cast<std::size_t>(kRingColumn[i])] == 'X' ? 1 : 0;
  }
  p.centre = rows[1][1] == 'X' ? 1 : 0;
  p.tile = tile;
  return p;
}

// The pattern as "top/middle/bottom".
inline std::string patternText(const PiecePattern& p) {
  std::string rows[3] = {"...", "...", "..."};
  for (int i = 0; i < 8; ++i) {
    if (p.ring[i] > 0) rows[kRingRow[i]][static_cast<std::size_t>(kRingColumn[i])] = 'X';
  }
  if (p.centre > 0) rows[1][1] = 'X';
  return rows[0] + "/" + rows[1] + "/" + rows[2];
}

inline void putPiece(int w, const PiecePattern& p, int x, int y) {
  patterns[w] = p;
  wells[w].x = static_cast<int16_t>(x);
  wells[w].y = static_cast<int16_t>(y);
  wells[w].active = 1;
  wells[w].blocked = 0;
}

// Paints pages 2 (background) and 3 (sprites) with distinct non-zero values, so that every copy
// from them can be told apart from the other page and from black.
inline void paintSyntheticArtwork() {
  platform::Vga& vga = platform::machine().vga;
  const int16_t active = vga.activePage();
  for (int16_t page : {kBackgroundPage, kSpritePage}) {
    vga.setActivePage(page);
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 320; ++x) {
        const int value =
            page == kBackgroundPage ? 100 + (x + 3 * y) % 40 : 150 + (7 * x + 11 * y) % 101;
        vga.setPixel(x, y, static_cast<uint8_t>(value));
      }
    }
  }
  vga.setActivePage(active);
}

inline uint8_t pixel(int page, int x, int y) {
  return platform::machine().vga.pixel(page, x, y);
}

// Whether the w x h rectangle with top-left (x, y) on `page` equals the one at (sx, sy) on
// `sourcePage`.
inline ::testing::AssertionResult regionEquals(int page, int x, int y, int w, int h, int sourcePage,
                                               int sx, int sy) {
  for (int j = 0; j < h; ++j) {
    for (int i = 0; i < w; ++i) {
      if (pixel(page, x + i, y + j) != pixel(sourcePage, sx + i, sy + j)) {
        return ::testing::AssertionFailure()
               << "page " << page << " (" << x + i << ", " << y + j << ") is "
               << int(pixel(page, x + i, y + j)) << ", page " << sourcePage << " (" << sx + i
               << ", " << sy + j << ") is " << int(pixel(sourcePage, sx + i, sy + j));
      }
    }
  }
  return ::testing::AssertionSuccess();
}

// Whether `box` from the sprite page stands where the game puts its boxes on `page`.
inline ::testing::AssertionResult boxShown(int page, const SpriteImage& box) {
  return regionEquals(page, kBoxX, kBoxBottomY - box.height + 1, box.width, box.height, kSpritePage,
                      box.x, box.topY());
}

// Whether `text` stands on `page` with its first cell's lower-left pixel at (x, y): glyph pixels
// in `colour`, the others as on `backgroundPage`.
inline ::testing::AssertionResult textShown(int page, int x, int y, const std::string& text,
                                            int colour, int backgroundPage) {
  for (std::size_t n = 0; n < text.size(); ++n) {
    const platform::Glyph& glyph = platform::glyphFor(static_cast<uint8_t>(text[n]));
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        const int px = x + 8 * static_cast<int>(n) + column;
        const int py = y - 7 + row;
        const bool ink = (glyph[static_cast<std::size_t>(row)] & (0x80 >> column)) != 0;
        const int expected = ink ? colour : pixel(backgroundPage, px, py);
        if (pixel(page, px, py) != expected) {
          return ::testing::AssertionFailure()
                 << "\"" << text << "\": pixel (" << px << ", " << py << ") is "
                 << int(pixel(page, px, py)) << ", expected " << expected;
        }
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace gametest
