#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/pc/key_code.h"
#include "platform/pc/video_mode.h"

// The graphics kit's operations as the game calls them. They act on the one emulated machine
// (platform/backend.h) and let its backend move time, keys, pixels and sound in and out.
namespace kit {

using platform::KeyCode;

// --- video modes
// 1 when `mode` can be shown with at least `pages` pages, else 0. Only a display that passes the
// backend's display test passes here.
int16_t testVideoMode(int16_t mode, int16_t pages);
int16_t getVideoMode();
// The best mode for a resolution with a page count; -1 when none fits.
int16_t bestVideoMode(int16_t width, int16_t height, int16_t pages);
// Clears every page to 0, loads the default palette, resets the active and visual page, the
// cursor and the colour to 0.
void setVideoMode(int16_t mode);

// --- pages
void setActivePage(int16_t page);  // ignored for a page the mode lacks
// Takes effect at the next vertical retrace, and waits for it; no wait when already shown.
void setVisualPage(int16_t page);
void copyPage(int16_t source, int16_t destination);  // nothing if either page is missing
void erasePage();                                    // the active page to colour 0
void fillPage();                                     // the active page to the current colour

// --- drawing on the active page; everything is clipped to the page
void moveTo(int16_t x, int16_t y);
void setColour(int16_t colour);
void fillRectangle(int16_t minX, int16_t maxX, int16_t minY, int16_t maxY);  // inclusive
// The rectangle whose lower-left pixel is at the cursor, bottom row first, width x height bytes.
void getImage(std::span<uint8_t> buffer, int16_t width, int16_t height);
// Every pixel is written, colour 0 included.
void putImage(std::span<const uint8_t> buffer, int16_t width, int16_t height);
// Every character of `text` in the current colour, 8x8 cells from the cursor (the cell's lower-left
// pixel); only glyph pixels are painted; a zero byte is a blank cell; the cursor moves 8 per
// character.
void drawText(std::string_view text);

// --- palette: 6-bit (red, green, blue) triples; both wait for a vertical retrace first
void readPalette(int16_t first, int16_t count, std::span<uint8_t> rgb);
void writePalette(int16_t first, int16_t count, std::span<const uint8_t> rgb);

// --- keyboard
KeyCode readKey();  // waits for a key
KeyCode pollKey();  // never waits; (0, 0) when no key is waiting
// Not in the original kit: the game's word that for the next `retraces` retraces it only polls
// the keyboard and shows the same picture again, unless a poll finds a key. Nothing the game
// sees changes; a window may sleep through that time and wake for a key.
void expectQuietRetraces(int16_t retraces);
void waitForAnyKey();  // discards the keys already typed, waits for a new one, discards it
void numLockOn();

// --- time
void waitTicks(int16_t ticks);  // until the BIOS tick count has advanced by `ticks`
uint32_t tickCount();
int64_t calendarSeconds();  // seconds since 1970

// --- PC speaker
// Blocks the caller for `ticks`; returns at once, silent, while a sequence plays.
void soundTone(int16_t hz, int16_t ticks);
// (Hz, sequence units) pairs ended by Hz 0, played in the background. Dropped while another
// sequence plays; a repeat count of 0 does nothing, a negative one repeats for ever.
void playSoundSequence(std::span<const int16_t> sequence, int16_t repeatCount);
bool soundSequencePlaying();

// --- the 80x25 text console
void consoleWrite(std::string_view text);
// Reads a line up to Enter, which is echoed as a line break and not kept. Printable characters
// (32 to 126) are taken and echoed while fewer than `maxChars` are held; further ones are refused
// and not echoed. Backspace takes the last one back. Every other key does nothing. Throws
// ProgramExit, with nothing returned, when the window closes or a scripted run has no more keys.
std::string consoleReadLine(int maxChars);

// --- the portable random generator behind the game's random numbers
void seedRandom(uint16_t seed);
int nextRandom();  // 0 to 32767

}  // namespace kit
