#include "screens/high_score_file.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/file_lock.h"
#include "files/kept_file.h"
#include "files/user_folders.h"
#include "files/write_file.h"
#include "screens/high_score_record.h"
#include "screens/high_scores.h"

namespace {

// Far more than a record of eight entries takes: anything larger is not one.
constexpr std::size_t kMaxRecordBytes = 4096;

void tell(const std::string& what) {
  std::fprintf(stderr, "quiventa: %s\n", what.c_str());
  std::fflush(stderr);
}

// The kept entries as the start of a run sets them when nothing is kept.
HighScoreTable startTable() {
  HighScoreTable table;
  for (int i = 0; i < kKeptHighScoreEntries; ++i) table.entries[i].name[0] = ' ';
  return table;
}

std::string_view nameOf(const HighScoreEntry& entry) {
  return {entry.name, strnlen(entry.name, kHighScoreNameBytes)};
}

// Equal as the file keeps them: the name up to its first zero byte.
bool sameEntry(const HighScoreEntry& a, const HighScoreEntry& b) {
  return a.score == b.score && a.level == b.level && nameOf(a) == nameOf(b);
}

// The kept entries of `now` that `before` did not hold, as many times over as they are more
// often in `now`; highest first, and the older of equal scores first.
std::vector<HighScoreEntry> newEntries(const HighScoreTable& now, const HighScoreTable& before) {
  bool matched[kKeptHighScoreEntries] = {};
  std::vector<HighScoreEntry> added;
  for (int i = 0; i < kKeptHighScoreEntries; ++i) {
    bool found = false;
    for (int j = 0; j < kKeptHighScoreEntries && !found; ++j) {
      if (!matched[j] && sameEntry(now.entries[i], before.entries[j])) {
        matched[j] = true;
        found = true;
      }
    }
    if (!found) added.push_back(now.entries[i]);
  }
  return added;
}

// As the game enters a result: into the scratch entry, then the game's own sort, so that among
// equal scores the entry already there stays above.
void sortIn(HighScoreTable& table, const HighScoreEntry& entry) {
  table.entries[kHighScoreEntries - 1] = entry;
  sortHighScores(table);
}

}  // namespace

std::filesystem::path HighScoreFile::defaultPath() {
  const std::filesystem::path folder = files::dataFolder();
  return folder.empty() ? folder : folder / "high_scores.txt";
}

HighScoreFile::HighScoreFile(std::filesystem::path path, int lockWaitMilliseconds)
    : path_(std::move(path)), lockWaitMilliseconds_(lockWaitMilliseconds), known_(startTable()) {}

HighScoreFile::Found HighScoreFile::read(HighScoreTable& table, std::string& problem) const {
  std::string error;
  const std::optional<std::string> text = files::readKeptFile(path_, kMaxRecordBytes, error);
  if (!text) {
    problem = error;
    return error.empty() ? Found::kNothing : Found::kDamaged;
  }
  return readHighScoreRecord(*text, table, problem) ? Found::kTable : Found::kDamaged;
}

std::string HighScoreFile::damaged(const std::string& problem) const {
  return "the high scores in " + path_.string() + " are damaged (" + problem + ")";
}

void HighScoreFile::removeStaleTemporaries() const {
  std::vector<std::filesystem::path> stale;
  std::string error;
  if (!files::findStaleTemporaries(path_, stale, error)) {
    tell(error + " (looking for temporary files of saves cut short)");
    return;
  }
  for (const std::filesystem::path& temporary : stale) {
    if (files::removeFile(temporary.string(), error)) {
      tell("removed " + temporary.string() + ", a temporary file of a save cut short");
    } else {
      tell(error + " (a temporary file of a save cut short)");
    }
  }
}

void HighScoreFile::restore(HighScoreTable& table) {
  std::string problem;
  if (!path_.empty() && read(table, problem) == Found::kDamaged) {
    // It may be another game's write just now: looked at again under the lock before it goes.
    files::FileLock lock;
    std::string error;
    if (!lock.lock(path_.string(), lockWaitMilliseconds_, error)) {
      tell(damaged(problem) + "; the file is left as it is (" + error +
           ") and the table starts empty");
    } else if (read(table, problem) == Found::kDamaged) {
      const auto aside = files::setKeptFileAside(path_, error);
      tell(damaged(problem) + "; the file is " +
           (aside ? "set aside as " + aside->string() : "left as it is (" + error + ")") +
           " and the table starts empty");
    }
  }
  known_ = table;
}

void HighScoreFile::keep(const HighScoreTable& table) {
  if (path_.empty()) return;
  const std::vector<HighScoreEntry> added = newEntries(table, known_);
  if (added.empty()) return;
  std::string error;
  files::FileLock lock;
  if ((path_.has_parent_path() && !files::makeFolders(path_.parent_path(), error)) ||
      !lock.lock(path_.string(), lockWaitMilliseconds_, error)) {
    tell("the high scores are not saved: " + error);
    return;
  }
  // Under the lock no other game is writing: a temporary file there is one a kill left.
  removeStaleTemporaries();
  HighScoreTable merged = startTable();
  std::string problem;
  if (read(merged, problem) == Found::kDamaged) {
    const auto aside = files::setKeptFileAside(path_, error);
    if (!aside) {
      tell(damaged(problem) + " and cannot be set aside (" + error +
           "): the high scores are not saved");
      return;
    }
    tell(damaged(problem) + "; the file is set aside as " + aside->string() +
         " and this game's new entries are saved in a fresh table");
  }
  for (const HighScoreEntry& entry : added) sortIn(merged, entry);
  if (!files::writeKeptFile(path_, highScoreRecord(merged), error)) {
    tell("the high scores are not saved: " + error);
    return;
  }
  known_ = table;
}
