#include "mkres/artwork.h"

namespace mkres {

// The program's icon for desktops: one well in its steel frame with a few settled tiles and a
// piece rising, in the play screen's colours; 64 x 64.
Picture drawIcon() {
  Picture picture{"quiventa.png", 0, IndexedImage(64, 64, play::kBlack), playPalette()};
  IndexedImage& image = picture.image;
  const Rect well{14, 4, 49, 59};
  fillRect(image, {well.x0 - 2, well.y0 - 2, well.x1 + 2, well.y1 + 2}, play::kSteel.at(13));
  fillRect(image, well, play::kWellInside);
  // Tiles are 6 x 6: settled rows hang from the top, a piece rises from below.
  const int settled[][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1},
                            {1, 1}, {3, 1}, {4, 1}, {5, 1}, {0, 2}, {4, 2}};
  for (const auto& [column, row] : settled) {
    drawTile(image, well.x0 + 6 * column, well.y0 + 6 * row,
             play::tileShades(0, 1 + (column + 2 * row) % 8), 0);
  }
  const int piece[][2] = {{2, 5}, {2, 6}, {3, 6}, {2, 7}};
  for (const auto& [column, row] : piece) {
    drawTile(image, well.x0 + 6 * column, well.y0 + 6 * row, play::tileShades(0, 3), 0);
  }
  return picture;
}

}  // namespace mkres
