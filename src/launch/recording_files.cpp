#include "launch/recording_files.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <vector>

namespace {

constexpr std::string_view kExtension = ".qvr";

}  // namespace

std::filesystem::path recordingsFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  if (data != nullptr && data[0] == '/') {
    return std::filesystem::path(data) / "quiventa" / "recordings";
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    return std::filesystem::path(home) / ".local" / "share" / "quiventa" / "recordings";
  }
  return {};
}

std::filesystem::path newRecordingPath(const std::filesystem::path& folder, std::time_t start) {
  std::tm utc{};
  gmtime_r(&start, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &utc);
  std::filesystem::path path = folder / (std::string(stamp) + std::string(kExtension));
  // Two games begun in the same second each keep their file.
  for (int n = 2; std::filesystem::exists(path); ++n) {
    path = folder / (std::string(stamp) + "_" + std::to_string(n) + std::string(kExtension));
  }
  return path;
}

void keepLatestRecordings(const std::filesystem::path& folder, std::size_t keep) {
  std::error_code error;
  std::vector<std::filesystem::path> recordings;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error) && entry.path().extension() == kExtension) {
      recordings.push_back(entry.path());
    }
  }
  if (recordings.size() <= keep) return;
  // The names are dates: the oldest sort first.
  std::sort(recordings.begin(), recordings.end());
  for (std::size_t i = 0; i + keep < recordings.size(); ++i) {
    std::filesystem::remove(recordings[i], error);
  }
}

bool writeTextFile(const std::filesystem::path& path, std::string_view text, std::string& error) {
  std::filesystem::path temporary = path;
  temporary += ".part";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    file.close();
    if (!file) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      error = "cannot write " + path.string();
      return false;
    }
  }
  std::error_code renamed;
  std::filesystem::rename(temporary, path, renamed);
  if (renamed) {
    std::filesystem::remove(temporary, renamed);
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

std::optional<platform::Recording> readRecordingFile(const std::filesystem::path& path,
                                                     std::string& error) {
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
  std::ifstream file(path, std::ios::binary);
  if (sizeError || !file) {
    error = "cannot read the recording " + path.string();
    return std::nullopt;
  }
  if (size > platform::kMaxRecordingBytes) {
    error = path.string() + " is too large to be a recording";
    return std::nullopt;
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  if (file.gcount() != static_cast<std::streamsize>(text.size())) {
    error = "cannot read the recording " + path.string();
    return std::nullopt;
  }
  std::string why;
  std::optional<platform::Recording> recording = platform::parseRecording(text, why);
  if (!recording) error = path.string() + ": " + why;
  return recording;
}
