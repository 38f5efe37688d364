/*
 * Carries out each kit call on the single emulated machine returned by machine() and on the
 * current backend. Drawing, page and palette calls go to the Vga; key calls take from the
 * KeyBuffer and have the backend wait, observe each poll and see each key taken. Time calls move
 * the clock forward through advanceTo or advanceToNextRetrace. Palette access and a change of
 * visual page both line up with the vertical retrace first. A console line is built from repeated
 * readKey calls, with the room left kept in lineRoom so a backend can see it.
 */
#include "platform/pc/kit.h"

#include "platform/backend.h"

namespace kit {

using platform::machine;

int16_t testVideoMode(int16_t mode, int16_t pages) {
  const platform::VideoModeInfo* info = platform::findVideoMode(mode);
  // An unknown mode, a page count below 1 or a page count above the mode's is refused before the
  // backend's display is tried.
  if (info == nullptr || pages < 1 || pages > info->pages) return 0;
  return platform::backend().openDisplay(machine()) ? 1 : 0;
}

int16_t getVideoMode() {
  return machine().vga.mode().number;
}

int16_t bestVideoMode(int16_t width, int16_t height, int16_t pages) {
  int16_t best = -1;
  int bestColours = 0;
  for (int16_t number :
       {platform::kMode640x480x16, platform::kMode320x200x256, platform::kMode320x400x256}) {
    const platform::VideoModeInfo* info = platform::findVideoMode(number);
    // The strict comparison of colours keeps the earlier mode in the list when two matching modes
    // have the same colour count.
    if (info->width == width && info->height == height && pages <= info->pages &&
        info->colours > bestColours) {
      best = number;
      bestColours = info->colours;
    }
  }
  return best;
}

void setVideoMode(int16_t mode) {
  machine().vga.setMode(mode);
}

void setActivePage(int16_t page) {
  machine().vga.setActivePage(page);
}

void setVisualPage(int16_t page) {
  platform::Vga& vga = machine().vga;
  // An unknown page, or the page already shown, returns at once and lets no time pass.
  if (!vga.hasPage(page) || vga.visualPage() == page) return;
  vga.setVisualPage(page);
  // The wait comes after the switch, so the call returns at the retrace where the new page
  // appears.
  platform::advanceToNextRetrace(machine(), platform::backend());
}

void copyPage(int16_t source, int16_t destination) {
  machine().vga.copyPage(source, destination);
}
void erasePage() {
  machine().vga.erasePage();
}
void fillPage() {
  machine().vga.fillPage();
}
void moveTo(int16_t x, int16_t y) {
  machine().vga.moveTo(x, y);
}
void setColour(int16_t colour) {
  machine().vga.setColour(colour);
}

void fillRectangle(int16_t minX, int16_t maxX, int16_t minY, int16_t maxY) {
  machine().vga.fillRectangle(minX, maxX, minY, maxY);
}

void getImage(std::span<uint8_t> buffer, int16_t width, int16_t height) {
  machine().vga.getImage(buffer, width, height);
}

void putImage(std::span<const uint8_t> buffer, int16_t width, int16_t height) {
  machine().vga.putImage(buffer, width, height);
}

void drawText(std::string_view text) {
  machine().vga.drawText(std::span<const char>(text.data(), text.size()));
}

namespace {
// The clock is left as it is when it already lies inside a retrace; otherwise it moves to the
// start of the next one, so palette access always happens during a retrace.
void waitForRetraceInProgress() {
  platform::Machine& m = machine();
  if (!platform::Clock::inRetrace(m.clock.now(), m.vga.mode().linesPerFrame)) {
    platform::advanceToNextRetrace(m, platform::backend());
  }
}
}  // namespace

void readPalette(int16_t first, int16_t count, std::span<uint8_t> rgb) {
  waitForRetraceInProgress();
  machine().vga.readPalette(first, count, rgb);
}

void writePalette(int16_t first, int16_t count, std::span<const uint8_t> rgb) {
  waitForRetraceInProgress();
  machine().vga.writePalette(first, count, rgb);
}

KeyCode readKey() {
  platform::Machine& m = machine();
  while (m.keys.empty()) platform::backend().awaitKey(m);
  const KeyCode key = *m.keys.pop();
  // Passes 0 where pollKey passes its poll number.
  platform::backend().keyTaken(m, key, 0);
  return key;
}

KeyCode pollKey() {
  platform::Machine& m = machine();
  // The poll count goes up before the backend sees it, so polls are numbered from 1.
  platform::backend().beforePoll(m, ++m.polls);
  const std::optional<KeyCode> key = m.keys.pop();
  // A default KeyCode is the (0, 0) result for no key.
  if (!key) return KeyCode{};
  platform::backend().keyTaken(m, *key, m.polls);
  return *key;
}

void expectQuietRetraces(int16_t retraces) {
  platform::Machine& m = machine();
  uint64_t until = m.clock.now();
  for (int16_t i = 0; i < retraces; ++i) {
    // Steps through successive retrace starts; with 2 the target is the start of the second
    // retrace after now. A count of 0 or less leaves the target at now, and the backend is not
    // told.
    until = platform::Clock::nextRetraceAfter(until, m.vga.mode().linesPerFrame);
  }
  if (until > m.clock.now()) platform::backend().expectQuiet(m, until);
}

void waitForAnyKey() {
  // Keys typed before this call are dropped so that only a new key ends the wait.
  machine().keys.clear();
  readKey();
}

void numLockOn() {
  machine().numLock = true;
}

void waitTicks(int16_t ticks) {
  if (ticks <= 0) return;
  // The target is in cycles: with tickCount 100 and ticks 3 it is cycle 103 * kCyclesPerTick.
  const uint64_t target = (static_cast<uint64_t>(tickCount()) + static_cast<uint64_t>(ticks)) *
                          platform::kCyclesPerTick;
  platform::advanceTo(machine(), platform::backend(), target);
}

uint32_t tickCount() {
  return machine().clock.ticks();
}

int64_t calendarSeconds() {
  return platform::backend().calendarSeconds();
}

void soundTone(int16_t hz, int16_t ticks) {
  platform::Machine& m = machine();
  // While a sequence plays the tone is refused outright and no time passes.
  if (m.speaker.sequencePlaying()) return;
  m.speaker.toneOn(m.clock.now(), hz);
  waitTicks(ticks);
  // The off event is stamped with the clock after the wait, so the tone lasts exactly as long as
  // waitTicks advanced it.
  m.speaker.toneOff(m.clock.now());
}

void playSoundSequence(std::span<const int16_t> sequence, int16_t repeatCount) {
  platform::Machine& m = machine();
  m.speaker.playSequence(m.clock.now(), sequence, repeatCount);
}

bool soundSequencePlaying() {
  return machine().speaker.sequencePlaying();
}

void consoleWrite(std::string_view text) {
  platform::TextScreen& screen = machine().vga.textScreen();
  for (char c : text) screen.write(static_cast<uint8_t>(c));
}

std::string consoleReadLine(int maxChars) {
  std::string line;
  for (;;) {
    // A game controller spelling the line must know when it is full.
    machine().lineRoom = maxChars - static_cast<int>(line.size());
    const KeyCode key = readKey();
    if (key.ascii == platform::ascii::kEnter) {
      // lineRoom goes back to 0 before returning, as the machine expects outside a line read.
      machine().lineRoom = 0;
      consoleWrite("\n");
      return line;
    }
    if (key.ascii == platform::ascii::kBackspace) {
      if (!line.empty()) {
        line.pop_back();
        // The echoed character is erased by moving back, writing a space and moving back again.
        consoleWrite("\b \b");
      }
    } else if (key.ascii >= ' ' && key.ascii <= '~' && static_cast<int>(line.size()) < maxChars) {
      line.push_back(static_cast<char>(key.ascii));
      // The echo is the one character just appended, taken from the string itself.
      consoleWrite(std::string_view(&line.back(), 1));
    }
  }
}

void seedRandom(uint16_t seed) {
  machine().random.seed(seed);
}
int nextRandom() {
  return machine().random.next();
}

}  // namespace kit
