#include "screens/high_score_file.h"

#include <cstdio>
#include <optional>
#include <string>

#include "platform/kept_file.h"
#include "screens/high_score_record.h"

namespace {

// Far more than a record of eight entries takes: anything larger is not one.
constexpr std::size_t kMaxRecordBytes = 4096;

void tell(const std::string& what) {
  std::fprintf(stderr, "quiventa: %s\n", what.c_str());
  std::fflush(stderr);
}

}  // namespace

std::filesystem::path HighScoreFile::defaultPath() {
  const std::filesystem::path folder = platform::dataFolder();
  return folder.empty() ? folder : folder / "high_scores.txt";
}

void HighScoreFile::restore(HighScoreTable& table) {
  if (path_.empty()) return;
  std::string error;
  const std::optional<std::string> text = platform::readKeptFile(path_, kMaxRecordBytes, error);
  std::string problem;
  if (!text) {
    if (error.empty()) return;  // none kept yet
    problem = error;
  } else if (readHighScoreRecord(*text, table, problem)) {
    return;
  }
  std::string aside;
  if (const auto renamed = platform::setKeptFileAside(path_, error)) {
    aside = "set aside as " + renamed->string();
  } else {
    aside = "left as it is (" + error + ")";
  }
  tell("the high scores in " + path_.string() + " are damaged (" + problem + "); the file is " +
       aside + " and the table starts empty");
}

void HighScoreFile::keep(const HighScoreTable& table) {
  if (path_.empty()) return;
  std::string error;
  if (!platform::writeKeptFileWhole(path_, highScoreRecord(table), error)) {
    tell("the high scores are not saved: " + error);
  }
}
