/*
 * Draws game screens onto a software VGA from a picture library held in memory, and saves each
 * visible page as a PNG at twice the size. Pictures are drawn onto the active page, and sprite
 * pieces are copied from the sprite page with getImage and putImage. Because copying switches the
 * active page, each step sets the page it draws on. writePreviews rebuilds the play screen before
 * each preview, then adds a box, a game-over picture or blackouts and texts, and ends with the
 * high-score table.
 */
#include "mkres/preview.h"

#include <array>
#include <cstring>
#include <string>

#include "library/byte_source.h"
#include "library/picture_names.h"
#include "library/show_picture.h"
#include "platform/pc/vga.h"
#include "platform/pc/video_mode.h"
#include "platform/video/frame.h"
#include "platform/video/png_file.h"
#include "screens/high_score_layout.h"
#include "screens/play_layout.h"

namespace mkres {

namespace {

// Draws the named picture from the library bytes onto the currently active page, passing the flags
// on as a 16-bit value.
void show(platform::Vga& vga, const std::vector<uint8_t>& library, const char* name, int flags) {
  library::MemorySource source(library);
  library::showPicture(source, name, static_cast<int16_t>(flags), vga);
}

// Copies a sprite-page rectangle anchored (lower-left) at (sx, sy) to (dx, dy) on `page`.
void blit(platform::Vga& vga, int sx, int sy, int w, int h, int page, int dx, int dy) {
  // The buffer holds w*h bytes, one per pixel of the rectangle.
  std::vector<uint8_t> buffer(static_cast<std::size_t>(w) * h);
  vga.setActivePage(kSpritePage);
  vga.moveTo(static_cast<int16_t>(sx), static_cast<int16_t>(sy));
  vga.getImage(buffer, static_cast<int16_t>(w), static_cast<int16_t>(h));
  // The active page is left at `page` on return, and the drawing that follows relies on it.
  vga.setActivePage(static_cast<int16_t>(page));
  vga.moveTo(static_cast<int16_t>(dx), static_cast<int16_t>(dy));
  vga.putImage(buffer, static_cast<int16_t>(w), static_cast<int16_t>(h));
}

void blit(platform::Vga& vga, const SpriteImage& image, int dx, int dy) {
  // Sprite images always go to page 0.
  blit(vga, image.x, image.bottomY, image.width, image.height, 0, dx, dy);
}

void putBox(platform::Vga& vga, const SpriteImage& box) {
  blit(vga, box, kBoxX, kBoxBottomY);
}

void fill(platform::Vga& vga, const PixelRectangle& r) {
  vga.fillRectangle(static_cast<int16_t>(r.minX), static_cast<int16_t>(r.maxX),
                    static_cast<int16_t>(r.minY), static_cast<int16_t>(r.maxY));
}

// Copies tile t of a tile set from the sprite page to (dx, dy) on page 0.
void blitTile(platform::Vga& vga, int t, int tileSet, int dx, int dy) {
  // A tile is a kTileSize square on the sprite page's tile row; its x comes from the tile number
  // and the tile set.
  blit(vga, {kTileSize, kTileSize, tileSpriteX(t, tileSet), kTileSpriteBottomY}, dx, dy);
}

void text(platform::Vga& vga, int x, int y, const std::string& s, int colour) {
  vga.setColour(static_cast<int16_t>(colour));
  vga.moveTo(static_cast<int16_t>(x), static_cast<int16_t>(y));
  vga.drawText(s);
}

bool save(const platform::Vga& vga, const std::string& path, std::string& error) {
  platform::Frame frame;
  // Renders the page on view, not the active one.
  platform::renderVisiblePage(vga, frame);
  // Doubled in both directions for a comfortable look.
  platform::Frame big;
  big.width = frame.width * 2;
  big.height = frame.height * 2;
  big.argb.resize(static_cast<std::size_t>(big.width) * big.height);
  for (int y = 0; y < big.height; ++y) {
    for (int x = 0; x < big.width; ++x) {
      // Nearest neighbour: output pixel (x, y) takes source pixel (x/2, y/2), so 320x200 becomes
      // 640x400.
      big.argb[static_cast<std::size_t>(y) * big.width + x] =
          frame.argb[static_cast<std::size_t>(y / 2) * frame.width + x / 2];
    }
  }
  return platform::writePng(big, path, error);
}

void playScreen(platform::Vga& vga, const std::vector<uint8_t>& library, int tileSet) {
  vga.setMode(platform::kMode320x200x256);
  vga.setActivePage(kBackgroundPage);
  show(vga, library, library::kPlayBackgroundPicture, 0);
  vga.setActivePage(kSpritePage);
  show(vga, library, library::kSpritesPicture, 0);
  // The background is copied to page 0 and shown there; the tiles and markers are then drawn over
  // page 0.
  vga.copyPage(kBackgroundPage, 0);
  vga.setVisualPage(0);
  // Settled tiles in every well, a rising piece, the queue, markers and the texts.
  for (int w = 1; w <= 8; ++w) {
    // Each well gets a different number of rows: well 1 has 2+3=5 rows and well 3 has 2+9%7=4.
    for (int r = 1; r <= 2 + (w * 3) % 7; ++r) {
      for (int c = 1; c <= 6; ++c) {
        // Cells where c+r+w is a multiple of 4 are left empty.
        if ((c + r + w) % 4 == 0) continue;
        // Tile numbers cycle through 1..8.
        const int t = (c + 2 * r + w) % 8 + 1;
        blitTile(vga, t, tileSet, wellColumnX(w, c), wellRowBottomY(r));
      }
    }
    const int t = w;
    const int boxX = wellColumnX(w, 2);
    const int boxY = pieceBoxY(15);
    // The rising piece is an L of four cells in tile w, starting at column 2.
    const int cells[4][2] = {{0, 0}, {1, 0}, {1, 1}, {1, 2}};
    for (const auto& cell : cells) {
      blitTile(vga, t, tileSet, boxX + kTileSize * cell[0], boxY + kTileSize + kTileSize * cell[1]);
    }
  }
  for (int i = 1; i <= 12; ++i) {
    const int t = (i * 3) % 8 + 1;
    // The queue pieces are T shapes, three cells across with one above or below, alternating with
    // the parity of i.
    const int cells[4][2] = {{0, 1}, {1, 1}, {2, 1}, {1, i % 2 == 0 ? 0 : 2}};
    for (const auto& cell : cells) {
      blitTile(vga, t, tileSet, nextPieceX(i) + kTileSize * cell[0],
               kNextPieceY + kTileSize + kTileSize * cell[1]);
    }
  }
  blit(vga, kCurrentMarker, markerX(3), kCurrentMarkerBottomY);
  // Blocked markers go over wells 4 and 6, and the current marker over well 3.
  for (int w : {4, 6}) blit(vga, blockedMarker(w), markerX(w), kBlockedMarkerBottomY);
  // The blits have already left page 0 active; it is set again before the texts.
  vga.setActivePage(0);
  text(vga, kWaveTextX, kInfoTextY, "WAVE: 3", kInfoTextColour);
  text(vga, kScoreTextX, kInfoTextY, "SCORE: 12345", kInfoTextColour);
}

}  // namespace

bool writePreviews(const std::vector<uint8_t>& library, const std::string& directory,
                   std::string& error) {
  platform::Vga vga;
  bool ok = true;

  playScreen(vga, library, 0);
  // The && skips every later save once one fails, so `error` keeps the message of the first
  // failure.
  ok = ok && save(vga, directory + "/PREVIEW-PLAY.png", error);
  // The same screen with tileSet 64 instead of 0.
  playScreen(vga, library, 64);
  putBox(vga, kGetReadyBox);
  ok = ok && save(vga, directory + "/PREVIEW-PLAY-SET2-READY.png", error);
  playScreen(vga, library, 0);
  putBox(vga, kQuitBox);
  ok = ok && save(vga, directory + "/PREVIEW-PLAY-QUIT.png", error);
  playScreen(vga, library, 0);
  putBox(vga, kLevelCompleteBox);
  ok = ok && save(vga, directory + "/PREVIEW-PLAY-COMPLETE.png", error);

  // Game over: the pictures in the play palette with the level and score on them, and the final
  // screen with its message.
  for (int look = 1; look <= 2; ++look) {
    playScreen(vga, library, 0);
    // The game-over picture is drawn with flag 1 onto page 1 together with the texts, and page 1
    // is then shown.
    vga.setActivePage(1);
    show(vga, library, library::gameOverPicture(look), 1);
    text(vga, kWaveTextX, kInfoTextY, "LEVEL: 4", kInfoTextColour);
    text(vga, kScoreTextX, kInfoTextY, "SCORE: 12345", kInfoTextColour);
    vga.setVisualPage(1);
    ok = ok && save(vga, directory + "/PREVIEW-GAMEOVER" + std::to_string(look) + ".png", error);
  }
  playScreen(vga, library, 0);
  vga.setActivePage(0);
  // Colour 0 is used for the blackout rectangles over the wave and queue areas.
  vga.setColour(0);
  fill(vga, kGameOverWaveBlackout);
  fill(vga, kGameOverQueueBlackout);
  text(vga, kWaveTextX, kInfoTextY, "LEVEL: 4", kInfoTextColour);
  text(vga, kGameOverMessageX, kGameOverMessageY, "Game Over  - -  Press Any Key", kInfoTextColour);
  ok = ok && save(vga, directory + "/PREVIEW-GAMEOVER-FINAL.png", error);

  vga.setMode(platform::kMode320x200x256);
  show(vga, library, library::kHighScoresPicture, 0);
  const char* names[7] = {"ALICE", "BOB", "CAROLINE", "D", " ", " ", " "};
  const char* scores[7] = {"123456", "45210", "8020", "20", "0", "0", "0"};
  const char* levels[7] = {"12", "7", "3", "1", "0", "0", "0"};
  for (int i = 0; i < 7; ++i) {
    const int y = highScoreRowBottomY(i);
    // The name is copied into a zero-filled 12-character buffer and drawn from it; the longest
    // name here has 8 characters.
    std::array<char, 12> name{};
    std::memcpy(name.data(), names[i], std::strlen(names[i]));
    vga.setColour(0);
    vga.moveTo(kHighScoreNameX, static_cast<int16_t>(y));
    vga.drawText(name);
    // Score and level are drawn in colour 0, as the name is.
    text(vga, kHighScoreScoreX, y, scores[i], 0);
    text(vga, kHighScoreLevelX, y, levels[i], 0);
  }
  ok = ok && save(vga, directory + "/PREVIEW-HIGHSCORES.png", error);
  return ok;
}

}  // namespace mkres
