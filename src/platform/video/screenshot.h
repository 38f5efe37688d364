#pragma once

#include <ctime>
#include <filesystem>
#include <string>

#include "platform/video/frame.h"

namespace platform {

// The picture as a window of the given size shows it: the frame in its 4:3 area, scaled as the
// window scales it; the black bars around it are left out.
Frame pictureAsShown(const Frame& frame, int windowWidth, int windowHeight, Scaling scaling);

// A new file name in `folder` for a picture taken at `when`: its local date and time.
std::filesystem::path screenshotPath(const std::filesystem::path& folder, std::time_t when);

// Saves the picture as shown into `folder` (made when missing) as a PNG; the file's path, or
// empty with a message in `error`.
std::filesystem::path saveScreenshot(const Frame& frame, int windowWidth, int windowHeight,
                                     Scaling scaling, const std::filesystem::path& folder,
                                     std::string& error);

}  // namespace platform
