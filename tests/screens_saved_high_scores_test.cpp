// The choice high_scores = saved: the table kept in the data folder between runs, written whole,
// a damaged file reported and set aside, a folder that cannot be written reported; never a crash.
// Games running side by side each add their entries to the one file, under its lock.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "files/file_lock.h"
#include "screens/high_score_file.h"
#include "screens/high_score_record.h"
#include "screens/high_scores.h"
#include "screens/player_choices.h"

namespace {

namespace fs = std::filesystem;

// The names are compared over the whole array with memcmp, so bytes after a name's end must match
// too, not just the visible text.
bool sameTable(const HighScoreTable& a, const HighScoreTable& b) {
  for (int i = 0; i < kKeptHighScoreEntries; ++i) {
    const HighScoreEntry& x = a.entries[i];
    const HighScoreEntry& y = b.entries[i];
    if (std::memcmp(x.name, y.name, sizeof x.name) != 0 || x.level != y.level ||
        x.score != y.score) {
      return false;
    }
  }
  return true;
}

HighScoreEntry entry(const char* name, int16_t level, int32_t score) {
  HighScoreEntry made;
  // At most kHighScoreNameChars bytes are copied and no terminator is added. The rest of the name
  // stays as HighScoreEntry's default leaves it, and "" copies nothing.
  std::memcpy(made.name, name, std::min<std::size_t>(std::strlen(name), kHighScoreNameChars));
  made.level = level;
  made.score = score;
  return made;
}

// What the start of a run sets when nothing is kept.
HighScoreTable emptyTable() {
  HighScoreTable table;
  // Each entry gets a one-blank name with level 0 and score 0, matching kBlank in the table tests.
  for (int i = 0; i < kKeptHighScoreEntries; ++i) table.entries[i] = entry(" ", 0, 0);
  return table;
}

// A table as games leave it: names with blanks, a '%', a byte beyond ASCII, an empty name.
HighScoreTable playedTable() {
  HighScoreTable table = emptyTable();
  table.entries[0] = entry("ANNA MARIA", 7, 123456);
  table.entries[1] = entry("100%", 3, 9000);
  // Two bytes above 0x7F, which the record writes as %XX escapes, as the text check further down
  // shows.
  table.entries[2] = entry("J\xC9R\xD4ME", 2, 4020);
  table.entries[3] = entry("", 1, 50);
  table.entries[4] = entry("ABCDEFGHIJK", 1, 20);
  return table;
}

// `table` after a game entered `result`, by the game's own rule.
HighScoreTable afterEntry(const HighScoreTable& table, const HighScoreEntry& result) {
  // Puts the result where the prompt puts it, the last entry, then sorts. This also overwrites the
  // global highScoreTable, which callers rely on or reset.
  highScoreTable = table;
  highScoreTable.entries[kHighScoreEntries - 1] = result;
  sortHighScores();
  return highScoreTable;
}

// What `path` holds now, as the next run would find it.
HighScoreTable keptTable(const fs::path& path) {
  // Starts from the empty table, so a missing file yields the same table as a fresh run.
  HighScoreTable table = emptyTable();
  HighScoreFile(path).restore(table);
  return table;
}

// One byte from one process to another: "I am there", "go on".
class Signal {
 public:
  Signal() { EXPECT_EQ(pipe(fds_), 0); }
  ~Signal() {
    closeEnd(0);
    closeEnd(1);
  }
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  // After a fork each side closes the end it does not use, so that a reader sees the end of a
  // writer that died.
  void sendOnly() { closeEnd(0); }
  void receiveOnly() { closeEnd(1); }
  // True only if the one byte went into the pipe.
  bool send(char byte = 1) { return write(fds_[1], &byte, 1) == 1; }
  char receive() {
    char byte = 0;
    // A return of 0 means end of file or a read error, such as a writer that exited. That is why
    // senders use 1 or 2, never 0.
    return read(fds_[0], &byte, 1) == 1 ? byte : 0;
  }

 private:
  void closeEnd(int end) {
    // The end is set to -1 after closing, so the destructor and a later sendOnly or receiveOnly
    // never close the same descriptor twice.
    if (fds_[end] >= 0) close(fds_[end]);
    fds_[end] = -1;
  }
  int fds_[2] = {-1, -1};
};

// How a forked child ended: its exit status, or 128 plus its signal.
int waitFor(pid_t child) {
  int status = 0;
  // -1 when waitpid fails or reports another child.
  if (waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string readText(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Where line `n` (from 1) of `text` ends, its newline included.
std::size_t lineEnd(const std::string& text, int n) {
  std::size_t end = 0;
  // Each step moves past the next newline. For example, "a\nb\n" with n = 2 gives 4. With fewer
  // than n newlines, find gives npos, and npos + 1 wraps to 0.
  for (int i = 0; i < n; ++i) end = text.find('\n', end) + 1;
  return end;
}

class SavedHighScores : public ::testing::Test {
 protected:
  void SetUp() override {
    savedChoices_ = playerChoices;
    savedTable_ = highScoreTable;
    if (const char* old = std::getenv("XDG_DATA_HOME")) oldDataHome_ = old;
    // The folder name includes the pid and the test name, so concurrent test runs and tests do not
    // share a data folder.
    home_ = fs::temp_directory_path() /
            ("quiventa-data-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    fs::create_directories(home_);
    // XDG_DATA_HOME is set before defaultPath is called, so the file object resolves under this
    // folder. The first test checks this against tablePath().
    setenv("XDG_DATA_HOME", home_.c_str(), 1);
    file_ = std::make_unique<HighScoreFile>(HighScoreFile::defaultPath());
    playerChoices.savedHighScores = true;
    // The raw pointer refers to file_, which the fixture owns. playerChoices is restored in
    // TearDown before file_ is destroyed.
    playerChoices.highScoreKeeper = file_.get();
  }
  void TearDown() override {
    playerChoices = savedChoices_;
    highScoreTable = savedTable_;
    if (oldDataHome_.empty()) {
      unsetenv("XDG_DATA_HOME");
    } else {
      setenv("XDG_DATA_HOME", oldDataHome_.c_str(), 1);
    }
    std::error_code ignored;
    // Owner permissions are restored first, so remove_all can empty a folder a test left
    // read-only. Errors are ignored because the folder may not exist.
    fs::permissions(home_ / "quiventa", fs::perms::owner_all, ignored);
    fs::remove_all(home_);
  }
  fs::path tablePath() const { return home_ / "quiventa" / "high_scores.txt"; }

  fs::path home_;
  std::unique_ptr<HighScoreFile> file_;

 private:
  PlayerChoices savedChoices_;
  HighScoreTable savedTable_;
  std::string oldDataHome_;
};

TEST_F(SavedHighScores, TheTableComesBackInTheNextRun) {
  EXPECT_EQ(HighScoreFile::defaultPath(), tablePath());
  highScoreTable = playedTable();
  ::testing::internal::CaptureStderr();
  keepHighScores();
  // The table is cleared so that whatever init shows must have come from the file.
  highScoreTable = HighScoreTable{};
  initHighScores();  // the next run's start
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(sameTable(highScoreTable, playedTable()));
  // Only the table's file and its lock are left in the folder: no half-written one beside it.
  int files = 0;
  for (const auto& found : fs::directory_iterator(home_ / "quiventa")) {
    ++files;
    EXPECT_TRUE(found.path() == tablePath() || found.path() == tablePath().string() + ".lock")
        << found.path();
  }
  // Two entries only: the table and its .lock, so no temporary file is left behind.
  EXPECT_EQ(files, 2);
  // Readable by eye: a first line naming the format, then score, level and name.
  const std::string kept = readText(tablePath());
  // Space is written as %20 and '%' as %25, and the empty name leaves nothing after the level.
  EXPECT_EQ(kept.substr(0, lineEnd(kept, 4)),
            "QUIVENTA high scores 1\n123456 7 ANNA%20MARIA\n9000 3 100%25\n4020 2 J%C9R%D4ME\n");
}

TEST_F(SavedHighScores, TheSessionTableTouchesNoFile) {
  playerChoices.savedHighScores = false;
  highScoreTable = playedTable();
  keepHighScores();
  EXPECT_FALSE(fs::exists(home_ / "quiventa"));
  initHighScores();
  EXPECT_TRUE(sameTable(highScoreTable, emptyTable()));
}

TEST_F(SavedHighScores, ADamagedFileIsReportedAndSetAside) {
  const std::string whole = highScoreRecord(playedTable());
  struct Damage {
    const char* what;
    std::string text;
    const char* problem;
  };
  const Damage damages[] = {
      {"another format", "QUIVENTA high scores 2\n", "the first line is not"},
      {"cut short after three entries", whole.substr(0, lineEnd(whole, 4)), "ends before line 5"},
      {"cut short in an escape", whole.substr(0, lineEnd(whole, 3) - 2), "line 3 is not"},
      {"a letter in a score", "QUIVENTA high scores 1\n12x 1 A\n", "line 2 is not"},
      {"a name too long", "QUIVENTA high scores 1\n1 1 ABCDEFGHIJKL\n", "line 2 is not"},
      {"a control byte", "QUIVENTA high scores 1\n1 1 A\tB\n", "line 2 is not"},
      {"a bad escape", "QUIVENTA high scores 1\n1 1 A%G\n", "line 2 is not"},
      {"more after the table", whole + "9 9 EXTRA\n", "more after line 9"},
      {"far too large", whole + std::string(5000, 'x'), "too large"},
      {"empty", "", "the first line is not"},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    fs::create_directories(tablePath().parent_path());
    // Each case writes its damage afresh, because the previous case removed the table at its end.
    std::ofstream(tablePath(), std::ios::binary) << damage.text;
    ::testing::internal::CaptureStderr();
    highScoreTable = playedTable();
    initHighScores();
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(sameTable(highScoreTable, emptyTable()));
    EXPECT_NE(told.find(tablePath().string() + " are damaged"), std::string::npos) << told;
    EXPECT_NE(told.find(damage.problem), std::string::npos) << told;
    EXPECT_NE(told.find("set aside as " + tablePath().string() + ".damaged"), std::string::npos)
        << told;
    // The whole report is one line, naming the file, the problem and the name the file was set
    // aside under.
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_FALSE(fs::exists(tablePath()));
    // Each case expects .damaged to hold its own text, so setting aside replaces any earlier
    // .damaged file.
    EXPECT_EQ(readText(tablePath().string() + ".damaged"), damage.text);
    // The next game's table is kept afresh.
    highScoreTable = playedTable();
    // After setting aside, saving works again and writes a new file, which the next init reads
    // back.
    keepHighScores();
    highScoreTable = HighScoreTable{};
    initHighScores();
    EXPECT_TRUE(sameTable(highScoreTable, playedTable()));
    fs::remove(tablePath());
  }
}

TEST_F(SavedHighScores, AFolderThatCannotBeWrittenIsReportedAndTheGameGoesOn) {
  struct Folder {
    const char* what;
    // The makers are captureless lambdas, so they convert to this function pointer.
    void (*make)(const fs::path& folder);
  };
  const Folder folders[] = {
      {"read-only folder",
       [](const fs::path& folder) {
         fs::create_directories(folder);
         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
       }},
      {"a file where the folder goes",
       [](const fs::path& folder) { std::ofstream(folder) << "not a folder"; }},
  };
  for (const Folder& folder : folders) {
    SCOPED_TRACE(folder.what);
    const fs::path quiventa = home_ / "quiventa";
    folder.make(quiventa);
    // The read-only case is skipped when the folder stays writable, as it does for root.
    if (folder.make == folders[0].make && access(quiventa.c_str(), W_OK) == 0) {
      // Root writes in a read-only folder all the same; the other case still runs.
      fs::permissions(quiventa, fs::perms::owner_all);
      fs::remove_all(quiventa);
      continue;
    }
    highScoreTable = playedTable();
    ::testing::internal::CaptureStderr();
    keepHighScores();
    const std::string told = ::testing::internal::GetCapturedStderr();
    // A failed save leaves the in-memory table as it was.
    EXPECT_TRUE(sameTable(highScoreTable, playedTable()));
    // rfind(..., 0) == 0 checks that the report starts with this prefix.
    EXPECT_EQ(told.rfind("quiventa: the high scores are not saved: ", 0), 0u) << told;
    EXPECT_NE(told.find(quiventa.string()), std::string::npos) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    initHighScores();  // nothing to read: the empty table, quietly
    EXPECT_TRUE(sameTable(highScoreTable, emptyTable()));
    // replace resets to full owner permissions whichever folder maker ran, so remove_all can clear
    // the folder.
    fs::permissions(quiventa, fs::perms::owner_all, std::filesystem::perm_options::replace);
    fs::remove_all(quiventa);
  }
}

TEST_F(SavedHighScores, GamesSavingInTurnKeepEachOthersEntriesInTheGamesOrder) {
  HighScoreTable full = emptyTable();
  // A full table with scores 800, 700 and so on, so a low entry saved first can be pushed out by a
  // later high one.
  for (int i = 0; i < kKeptHighScoreEntries; ++i) full.entries[i] = entry("OLD", 1, 800 - 100 * i);
  struct TwoGames {
    const char* what;
    HighScoreTable start;
    HighScoreEntry first, second;  // in the order they are saved
  };
  const TwoGames cases[] = {
      {"the later save the better", playedTable(), entry("ALICE", 4, 5000), entry("BOB", 5, 7000)},
      {"the result kept already, twice more", afterEntry(playedTable(), entry("SAM", 3, 4000)),
       entry("SAM", 3, 4000), entry("SAM", 3, 4000)},
      {"equal scores: the first saved above", playedTable(), entry("ANN", 2, 50),
       entry("BEN", 9, 50)},
      {"a full table: the second pushes the first out", full, entry("LOW", 1, 150),
       entry("HIGH", 1, 900)},
      {"nothing kept before", emptyTable(), entry("ONE", 1, 10), entry("TWO", 2, 20)},
  };
  for (const TwoGames& games : cases) {
    SCOPED_TRACE(games.what);
    fs::remove(tablePath());
    // The empty start writes no file at all, so the first save must create it.
    if (games.start.entries[0].score != 0) {
      fs::create_directories(tablePath().parent_path());
      std::ofstream(tablePath(), std::ios::binary) << highScoreRecord(games.start);
    }
    // Both games start before either has saved.
    HighScoreFile first(tablePath());
    HighScoreFile second(tablePath());
    HighScoreTable firstTable = emptyTable();
    HighScoreTable secondTable = emptyTable();
    // Both restore before either keeps. The second game's table therefore lacks the first game's
    // entry, and the expected result can only come from keep adding its entry to what the file
    // holds.
    first.restore(firstTable);
    second.restore(secondTable);
    ::testing::internal::CaptureStderr();
    first.keep(afterEntry(firstTable, games.first));
    second.keep(afterEntry(secondTable, games.second));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    // The expected result applies both entries to the start in save order. In the SAM case this
    // gives three equal SAM entries, because an entry equal to a kept one is still added.
    const HighScoreTable both = afterEntry(afterEntry(games.start, games.first), games.second);
    EXPECT_TRUE(sameTable(keptTable(tablePath()), both)) << readText(tablePath());
  }
}

TEST_F(SavedHighScores, TwoRunningGamesBothKeepTheirEntries) {
  fs::create_directories(tablePath().parent_path());
  std::ofstream(tablePath(), std::ios::binary) << highScoreRecord(playedTable());
  const HighScoreEntry results[] = {entry("FIRST", 2, 600), entry("SECOND", 3, 700)};
  Signal restored[2];
  Signal go[2];
  pid_t games[2];
  for (int i = 0; i < 2; ++i) {
    games[i] = fork();
    ASSERT_GE(games[i], 0);
    if (games[i] == 0) {
      restored[i].sendOnly();
      go[i].receiveOnly();
      initHighScores();
      restored[i].send();
      // Each child waits for its own go, so the parent decides the order of the saves.
      go[i].receive();
      highScoreTable = afterEntry(highScoreTable, results[i]);
      keepHighScores();
      // _exit ends the child without running the parent test's exit handlers or gtest teardown.
      _exit(0);
    }
    restored[i].receiveOnly();
    go[i].sendOnly();
  }
  // A 0 here means a child ended before it reported its restore.
  for (Signal& game : restored) ASSERT_NE(game.receive(), 0);
  for (int i = 0; i < 2; ++i) {
    // Child 0 is released and reaped before child 1 is released, so the saves happen in that
    // order, and the expected table adds results[0] first.
    go[i].send();
    EXPECT_EQ(waitFor(games[i]), 0);
  }
  EXPECT_TRUE(sameTable(keptTable(tablePath()),
                        afterEntry(afterEntry(playedTable(), results[0]), results[1])))
      << readText(tablePath());
}

TEST_F(SavedHighScores, ASaveWhileAnotherHoldsTheLockWaitsThenWritesNothing) {
  fs::create_directories(tablePath().parent_path());
  const std::string before = highScoreRecord(playedTable());
  std::ofstream(tablePath(), std::ios::binary) << before;
  Signal held;
  Signal release;
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    held.sendOnly();
    release.receiveOnly();
    files::FileLock lock;
    std::string error;
    // The child reports 1 when it holds the lock and 2 when it does not. The parent requires 1
    // before going on.
    held.send(lock.lock(tablePath().string(), 1000, error) ? 1 : 2);
    release.receive();
    _exit(0);
  }
  held.receiveOnly();
  release.sendOnly();
  ASSERT_EQ(held.receive(), 1);
  // The second argument, 50, is given to this HighScoreFile only. With it, the save below gives up
  // while the child still holds the lock.
  HighScoreFile file(tablePath(), 50);
  HighScoreTable table = emptyTable();
  file.restore(table);
  table = afterEntry(table, entry("WAITED", 4, 8000));
  ::testing::internal::CaptureStderr();
  file.keep(table);
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(told, "quiventa: the high scores are not saved: " + tablePath().string() +
                      ".lock stays locked by another program\n");
  // The refused save leaves the file byte for byte as before.
  EXPECT_EQ(readText(tablePath()), before);
  release.send();
  EXPECT_EQ(waitFor(other), 0);
  // The entry not saved then goes with the next save.
  file.keep(afterEntry(table, entry("LATER", 1, 10)));
  EXPECT_TRUE(sameTable(keptTable(tablePath()), afterEntry(table, entry("LATER", 1, 10))));
}

TEST_F(SavedHighScores, ASaveRemovesOnlyTheTemporaryFilesAKillLeft) {
  const fs::path folder = tablePath().parent_path();
  struct Beside {
    const char* name;
    void (*make)(const fs::path& path);
    bool stays;
  };
  const auto file = [](const fs::path& path) { std::ofstream(path) << "half a table"; };
  // Only the first name is removed: a regular file whose suffix is six letters or digits. A
  // five-letter suffix, a '-', a symlink and a directory all stay.
  const Beside besides[] = {
      {".high_scores.txt.ab12CD", file, false},
      {".high_scores.txt.notes", file, true},
      {".high_scores.txt.ab12C-", file, true},
      {".high_scores.txt.Lk34mn", [](const fs::path& path) { fs::create_symlink("gone", path); },
       true},
      {".high_scores.txt.Dr56op", [](const fs::path& path) { fs::create_directory(path); }, true},
  };
  fs::create_directories(folder);
  for (const Beside& beside : besides) beside.make(folder / beside.name);
  HighScoreTable table = emptyTable();
  file_->restore(table);
  table = afterEntry(table, entry("NEXT", 1, 100));
  ::testing::internal::CaptureStderr();
  file_->keep(table);
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(told, "quiventa: removed " + (folder / besides[0].name).string() +
                      ", a temporary file of a save cut short\n");
  for (const Beside& beside : besides) {
    // symlink_status lets the dangling symlink count as existing.
    EXPECT_EQ(fs::exists(fs::symlink_status(folder / beside.name)), beside.stays) << beside.name;
  }
  EXPECT_TRUE(sameTable(keptTable(tablePath()), table));
}

TEST_F(SavedHighScores, AFileDamagedSinceTheStartIsSetAsideAndTheNewEntrySaved) {
  fs::create_directories(tablePath().parent_path());
  std::ofstream(tablePath(), std::ios::binary) << highScoreRecord(playedTable());
  HighScoreTable table = emptyTable();
  file_->restore(table);
  // The file is damaged after the restore, so the damage is found only while saving.
  std::ofstream(tablePath(), std::ios::binary) << "QUIVENTA high scores 1\n12x";
  const HighScoreEntry result = entry("NEW", 2, 300);
  ::testing::internal::CaptureStderr();
  file_->keep(afterEntry(table, result));
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find(tablePath().string() + " are damaged (line 2 is not"), std::string::npos)
      << told;
  EXPECT_NE(told.find("set aside as " + tablePath().string() + ".damaged"), std::string::npos)
      << told;
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
  // The damaged content is dropped: the kept table holds only the new entry, as if on an empty
  // table, not the entries restored earlier.
  EXPECT_TRUE(sameTable(keptTable(tablePath()), afterEntry(emptyTable(), result)));
}

TEST(HighScoreRecord, ReadsBackWhatItWrites) {
  const HighScoreTable table = playedTable();
  HighScoreTable read;
  std::string problem;
  // A round trip through the record's text keeps every entry, including the blank, '%', non-ASCII
  // and empty names.
  ASSERT_TRUE(readHighScoreRecord(highScoreRecord(table), read, problem)) << problem;
  EXPECT_TRUE(sameTable(read, table));
}

}  // namespace
