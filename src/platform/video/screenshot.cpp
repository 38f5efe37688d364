/*
 * Takes a screenshot in three steps: the frame is scaled as the window would scale it, without the
 * black bars; the file gets a name from the local date and time that is not yet used in the
 * folder; and the picture is written as a PNG. Each failure leaves a message in `error` and
 * returns an empty path.
 */
#include "platform/video/screenshot.h"

#include <system_error>

#include "files/user_folders.h"
#include "platform/video/png_file.h"

namespace platform {

Frame pictureAsShown(const Frame& frame, int windowWidth, int windowHeight, Scaling scaling) {
  const ScaledFrame scaled =
      scaleFrame(frame.width, frame.height, windowWidth, windowHeight, scaling);
  Frame picture;
  // If the window has no room for a picture, the result is an empty frame, which saveScreenshot
  // reports as nothing on view.
  if (scaled.target.width <= 0 || scaled.target.height <= 0) return picture;
  resizeFrame(picture, scaled.target.width, scaled.target.height);
  SharpScaler scaler;
  // The picture is exactly the size of the target, so its width serves as the pitch.
  scaler.scale(frame, scaled, picture.argb.data(), picture.width);
  return picture;
}

std::filesystem::path screenshotPath(const std::filesystem::path& folder, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char stamp[40];
  std::strftime(stamp, sizeof stamp, "quiventa-%Y-%m-%d_%H-%M-%S", &local);
  std::filesystem::path path = folder / (std::string(stamp) + ".png");
  // Several in one second each keep their file.
  for (int n = 2; std::filesystem::exists(path); ++n) {
    path = folder / (std::string(stamp) + "_" + std::to_string(n) + ".png");
  }
  return path;
}

std::filesystem::path saveScreenshot(const Frame& frame, int windowWidth, int windowHeight,
                                     Scaling scaling, const std::filesystem::path& folder,
                                     std::string& error) {
  const Frame picture = pictureAsShown(frame, windowWidth, windowHeight, scaling);
  if (picture.width <= 0) {
    error = "no picture is on view";
    return {};
  }
  if (!files::makeFolders(folder, error)) return {};
  const std::filesystem::path path = screenshotPath(folder, std::time(nullptr));
  // The PNG writer writes whole or not at all, through a temporary file of its own.
  if (!writePng(picture, path.string(), error)) return {};
  return path;
}

}  // namespace platform
