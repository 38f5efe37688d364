/*
 * Names, saves, reads and prunes recording files. A new recording gets a name from the UTC time
 * its game began plus a counter, and is created only where nothing exists yet.
 * keepLatestRecordings later deletes the oldest files whose names and first line mark them as
 * recordings.
 */
#include "launch/recording_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

#include "files/folder_listing.h"
#include "files/read_file.h"
#include "files/user_folders.h"
#include "files/write_file.h"

namespace {

constexpr std::string_view kExtension = ".qvr";
constexpr std::string_view kFirstLine = "QUIVENTA recording ";
// "2026-12-13_14-05-09": the length of the stamp a name begins with.
constexpr std::size_t kStampLength = 19;

// A view into the string's bytes: it is valid only while `text` lives unchanged.
std::span<const uint8_t> bytesOf(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Whether `name` is one recordingName gives: the stamp, then "_N" (or nothing, as the first
// games of this version named them) and the extension. `order` sorts such names oldest first.
bool isRecordingName(std::string_view name, std::tuple<std::string, uint64_t>& order) {
  // The length test also makes the fixed-width stamp slice below safe.
  if (!name.ends_with(kExtension) || name.size() < kStampLength + kExtension.size()) return false;
  const std::string_view stamp = name.substr(0, kStampLength);
  constexpr std::string_view kShape = "dddd-dd-dd_dd-dd-dd";
  for (std::size_t i = 0; i < kShape.size(); ++i) {
    const bool digit = stamp[i] >= '0' && stamp[i] <= '9';
    if (kShape[i] == 'd' ? !digit : stamp[i] != kShape[i]) return false;
  }
  std::string_view counter =
      name.substr(kStampLength, name.size() - kStampLength - kExtension.size());
  uint64_t number = 0;
  if (!counter.empty()) {
    // The counter is '_' with one to nine digits, so `number` cannot overflow. With no counter it
    // is 0, so such a name sorts before "_1" of the same second.
    if (counter.size() < 2 || counter.size() > 10 || counter[0] != '_') return false;
    for (char c : counter.substr(1)) {
      if (c < '0' || c > '9') return false;
      number = number * 10 + static_cast<uint64_t>(c - '0');
    }
  }
  order = {std::string(stamp), number};
  return true;
}

}  // namespace

// An empty data folder gives an empty path, not "recordings" in the current directory.
std::filesystem::path recordingsFolder() {
  const std::filesystem::path data = files::dataFolder();
  return data.empty() ? data : data / "recordings";
}

std::optional<platform::Recording> readRecordingFile(const std::string& path, std::string& error) {
  std::string text;
  if (!files::readWholeFile(path, platform::kMaxRecordingBytes, text, error)) {
    error = "cannot read the recording: " + error;
    return std::nullopt;
  }
  std::string why;
  std::optional<platform::Recording> recording = platform::parseRecording(text, why);
  // Parse errors are prefixed with the path; read errors carry their own prefix.
  if (!recording) error = path + ": " + why;
  return recording;
}

bool writeRecordingFile(const std::string& path, const platform::Recording& recording,
                        std::string& error) {
  return files::writeFileWhole(path, bytesOf(platform::recordingText(recording)), error);
}

// gmtime_r gives UTC, so the stamp does not depend on the local time zone.
std::string recordingName(std::time_t start, int counter) {
  std::tm utc{};
  gmtime_r(&start, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &utc);
  return std::string(stamp) + "_" + std::to_string(counter) + std::string(kExtension);
}

std::optional<std::filesystem::path> saveNewRecording(const std::filesystem::path& folder,
                                                      std::time_t start,
                                                      const platform::Recording& recording,
                                                      std::string& error) {
  const std::string text = platform::recordingText(recording);
  for (int counter = 1; counter <= 1000; ++counter) {
    const std::filesystem::path path = folder / recordingName(start, counter);
    if (files::createNewFile(path.string(), bytesOf(text), error)) return path;
    // Something is there under that name (another game's): try the next one.
    struct stat status {};
    // When nothing is at the path, the creation failed for some other reason, and the error
    // createNewFile gave is returned as it stands.
    if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
  }
  error =
      "cannot save the recording in " + folder.string() + ": a thousand games began in that second";
  return std::nullopt;
}

// Entries sort by stamp text, which is fixed-width digits and so follows time order, then by
// numeric counter, so "_10" comes after "_9". The oldest are removed until `keep` remain. `spared`
// is skipped but still counted, so one extra file then remains. It is compared lexically with
// folder/name, so it must be spelled that way to match.
void keepLatestRecordings(const std::filesystem::path& folder, std::size_t keep,
                          const std::filesystem::path& spared) {
  std::vector<files::FolderEntry> entries;
  std::string error;
  // An unreadable folder removes nothing and reports nothing.
  if (!files::listFolder(folder, entries, error)) return;
  std::vector<std::tuple<std::string, uint64_t, std::string>> saved;
  for (const files::FolderEntry& entry : entries) {
    std::tuple<std::string, uint64_t> order;
    if (!S_ISREG(entry.mode) || !isRecordingName(entry.name, order)) continue;
    std::string start;
    if (!files::readFileStart((folder / entry.name).string(), kFirstLine.size(), start, error) ||
        start != kFirstLine) {
      continue;
    }
    saved.emplace_back(std::get<0>(order), std::get<1>(order), entry.name);
  }
  if (saved.size() <= keep) return;
  std::sort(saved.begin(), saved.end());
  for (std::size_t i = 0; i + keep < saved.size(); ++i) {
    const std::filesystem::path path = folder / std::get<2>(saved[i]);
    // A failed removal is ignored, and the loop goes on to the next file.
    if (path != spared) files::removeFile(path.string(), error);
  }
}
