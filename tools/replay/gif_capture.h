#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "bot/replay.h"
#include "replay/gif_writer.h"

// Which play screens of a replay go into an animated GIF: those from the end of rising step
// `fromStep` (the picture --frame gives for that step) to the end of rising step `toStep` (0: the
// last one), shaped as `aspect` asks, then each pixel `scale` x `scale`.
struct GifRequest {
  std::string path;
  uint64_t fromStep = 1;
  uint64_t toStep = 0;
  int scale = 1;
  GifAspect aspect = GifAspect::kExact;
};

// Runs the replay as runReplay does, making the GIF on the way and writing it whole at the end
// (an existing file stays as it was until then); the frames written are counted in
// `framesWritten`. Status 2, with a message in `error` and no file written, when the GIF cannot
// be made.
int runReplayWithGif(ReplayOptions options, const GifRequest& gif, std::ostream& out,
                     std::string& error, int* framesWritten = nullptr);
