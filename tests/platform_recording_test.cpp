// Recordings: the text they are written as, read back exactly; damaged ones, lying ones and those
// of other versions refused with their messages; the recordings folder; and a game recorded as it
// is played replays the same, to its end and never past it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bot/replay.h"
#include "files_fixture.h"
#include "game/entry.h"
#include "game/program_reset.h"
#include "game/wave_loop.h"
#include "launch/recording_files.h"
#include "platform/pc/keyboard.h"
#include "platform/recording/recording.h"
#include "platform/recording/recording_backend.h"
#include "rules/game_observers.h"
#include "rules/game_state.h"

namespace {

using platform::KeyCode;
using platform::Recording;
using platform::ScriptedKey;
using When = platform::ScriptedKey::When;

// A recording with keys of both kinds. Waiting reads are written with ~ and their retrace, and
// polled keys with @ and their poll. The polls rise from 20 to 24 and then 100, and the waiting
// reads' retraces of 1200 and 4000 stay within the end's 4000. The refusals below break these
// orders one at a time.
Recording sampleRecording() {
  Recording recording;
  recording.seed = 4660;
  recording.skippableOpening = true;
  recording.keys = {
      {{'S', 0}, When::kWaitingRead, 1200},
      {{0, platform::scan::kLeft}, When::kBeforePoll, 20},
      {{'@', 0}, When::kBeforePoll, 21},
      {{'~', 0}, When::kWaitingRead, 0},
      {{0, platform::scan::kInsert}, When::kBeforePoll, 22},
      {{0, platform::scan::kDelete}, When::kBeforePoll, 23},
      {{0, platform::scan::kF1 + 9}, When::kBeforePoll, 24},
      {{platform::ascii::kEscape, 0}, When::kBeforePoll, 100},
      {{'y', 0}, When::kWaitingRead, 4000},
  };
  // The run's end is a cut at poll 100 and retrace 4000, so the last polled key (poll 100) and the
  // last waiting read (retrace 4000) sit exactly on it.
  recording.end = {platform::RecordingEnd::How::kCut, 100, 4000};
  return recording;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(RecordingText, ReadsBackAsWritten) {
  const Recording recording = sampleRecording();
  const std::string text = platform::recordingText(recording);
  // The first line names the format, 2, and the game version that wrote it; parseRecording refuses
  // text with any other format or version.
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "QUIVENTA recording 2 quiventa " + std::string(platform::gameVersion()));
  // Keys are written one per line in their order. The scan code kF1 + 9 comes out as F10, and the
  // waiting read at 0 comes out as a bare ~.
  EXPECT_NE(text.find("\n~1200:S\n@20:Left\n@21:@\n~\n@22:Ins\n@23:Del\n@24:F10\n"),
            std::string::npos)
      << text;
  // The end line carries the key count, 9, and a check over the recording, which the refusals
  // below rely on to catch edited text.
  EXPECT_NE(text.find("\nend cut poll 100 retrace 4000 keys 9 check "), std::string::npos) << text;
  std::string error;
  const std::optional<Recording> back = platform::parseRecording(text, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, recording);

  // A recording whose lines came to end in CR LF is the same recording.
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const std::optional<Recording> fromCrlf = platform::parseRecording(crlf, error);
  ASSERT_TRUE(fromCrlf) << error;
  EXPECT_EQ(*fromCrlf, recording);
}

TEST(RecordingText, RefusesWhatIsNotARecordingOfThisVersionOrLies) {
  const std::string good = platform::recordingText(sampleRecording());
  const std::string header = good.substr(0, good.find('\n') + 1);
  const std::string body = good.substr(header.size());
  // Replaces only the first occurrence of from in the good text. from must occur, since
  // std::string::replace at npos throws std::out_of_range.
  auto replaced = [&](std::string_view from, std::string_view to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Recordings no recorder writes, each with a check that matches: the order and the moments
  // are checked for what they say.
  auto written = [](auto change) {
    Recording recording = sampleRecording();
    change(recording);
    return platform::recordingText(recording);
  };
  struct Refusal {
    std::string name;
    std::string text;
    std::string messagePart;
  };
  // Keys in messages are numbered from 1. Swapping keys[1] and keys[7] puts @100:Esc second, so
  // the third key, @21:@, is reported as coming before it. A maker's name is quoted with each
  // non-printable byte shown as ? and is cut at 80 characters, the 4 of "?[2J" plus 76 x, followed
  // by "....
  const Refusal refusals[] = {
      {"empty", "", "not a QUIVENTA recording"},
      {"a key script", "@20:Left\n", "not a QUIVENTA recording"},
      {"a future format", "QUIVENTA recording 3 quiventa 9.0.0\n" + body,
       "format 3, made by a newer version"},
      {"the first format, which does not say how the run ended",
       "QUIVENTA recording 1 quiventa 1.0.0\n" + body, "format 1, an older one"},
      {"another game version", replaced("quiventa 1.0.0", "quiventa 0.1.0"),
       "made by \"quiventa 0.1.0\""},
      {"a maker with a terminal escape, cut short in the message",
       replaced("quiventa 1.0.0", "\x1b[2J" + std::string(200, 'x')),
       "made by \"?[2J" + std::string(76, 'x') + "\"..., not"},
      {"cut short", good.substr(0, good.size() / 2), "cut short"},
      {"a key changed", replaced("@20:Left", "@20:Right"), "do not match its check"},
      {"a poll changed", replaced("@100:Esc", "@101:Esc"), "do not match its check"},
      {"the seed changed", replaced("seed 4660", "seed 4661"), "do not match its check"},
      {"a line lost", replaced("@21:@\n", ""), "do not match its check"},
      {"the ending changed", replaced("end cut", "end left"), "do not match its check"},
      {"no header number", "QUIVENTA recording x\n" + body, "format version"},
      {"polls out of order", written([](Recording& r) { std::swap(r.keys[1], r.keys[7]); }),
       "key 3 (@21:@) comes before"},
      {"a waiting read after the end", written([](Recording& r) { r.keys[0].at = 5000; }),
       "key 1 (~5000:S) comes after the run's end"},
      {"a waiting read before the one ahead of it",
       written([](Recording& r) { r.keys[8].at = 1000; }), "key 9 (~1000:y) comes before"},
      {"a key after the end", written([](Recording& r) { r.end.polls = 99; }),
       "key 8 (@100:Esc) comes after the run's end"},
      {"an end more than a day away", written([](Recording& r) {
         // Four thousand million retraces put the end, and the last waiting read with it, more
         // than a day away, and the parser refuses that.
         r.keys.back().at = 4'000'000'000;
         r.end.retraces = 4'000'000'000;
       }),
       "more than a day"},
  };
  // Each refusal must both fail and leave an error holding its message part, so a refusal for the
  // wrong reason still fails the test.
  for (const Refusal& refusal : refusals) {
    std::string error;
    EXPECT_FALSE(platform::parseRecording(refusal.text, error)) << refusal.name;
    EXPECT_NE(error.find(refusal.messagePart), std::string::npos) << refusal.name << ": " << error;
  }
}

// Gives the recording-file tests FilesTest's folder and its helpers: directory, path, writeText
// and readText.
class RecordingFiles : public files_test::FilesTest {};

// The recordings folder: new games under names of their own, and only the game's own older
// recordings removed to keep the latest.
TEST_F(RecordingFiles, TheFolderKeepsTheLatestGamesAndNothingElseIsTouched) {
  const Recording game = sampleRecording();
  const std::string gameText = platform::recordingText(game);
  // The player's own files, and things named like the game's recordings that are not its own.
  writeText("0-favourite.qvr", gameText);
  writeText("1999-12-31_best-ever.qvr", gameText);
  writeText("2000-01-01_00-00-00_1.qvr", "my notes, named like a recording\n");
  writeText("elsewhere.txt", gameText);
  std::filesystem::create_symlink(path("elsewhere.txt"), path("2000-01-01_00-00-01_1.qvr"));
  std::filesystem::create_directory(path("2000-01-01_00-00-02_1.qvr"));
  // An old game's recording named as the first version named them.
  writeText("1970-01-01_00-00-00.qvr", gameText);
  // The snapshot taken here is compared after the saves: every entry except the old-named
  // recording must remain, with the same contents.
  const auto before = files_test::snapshot(directory);

  std::string error;
  std::vector<std::string> saved;
  // Twenty-two games are saved one second apart, each followed by keepLatestRecordings with a
  // limit of 20, so older recordings are removed as the folder grows.
  for (std::time_t start = 1'000'000; start < 1'000'022; ++start) {
    const auto path = saveNewRecording(directory, start, game, error);
    ASSERT_TRUE(path) << error;
    saved.push_back(path->filename().string());
    keepLatestRecordings(directory, 20, *path);
  }
  // Games begun in the same second each keep their file.
  const auto again = saveNewRecording(directory, 1'000'021, game, error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(saved.front(), "1970-01-12_13-46-40_1.qvr");
  EXPECT_EQ(again->filename(), "1970-01-12_13-47-01_2.qvr");
  keepLatestRecordings(directory, 20, *again);

  const auto after = files_test::snapshot(directory);
  for (const auto& [name, seen] : before) {
    if (name.ends_with("1970-01-01_00-00-00.qvr")) {
      EXPECT_EQ(after.count(name), 0u) << "the game's old recording is among the oldest";
    } else {
      ASSERT_EQ(after.count(name), 1u) << name << " was removed";
      EXPECT_EQ(after.at(name), seen) << name << " was changed";
    }
  }
  // With the old-named one, 24 of the game's recordings; the latest 20 stay.
  for (std::size_t i = 0; i < saved.size(); ++i) {
    // The old-named file, the 22 saves and the repeat make 24 recordings. Keeping 20 removes the
    // old-named one and the first three saves, those with i < 3.
    EXPECT_EQ(after.count(path(saved[i])), i < 3 ? 0u : 1u) << saved[i];
  }
  EXPECT_EQ(readText(again->string()), gameText);
}

// Player-named .qvr files are not counted towards the 20, even when they hold valid recording
// text, so the new file stays and all 26 files remain.
TEST_F(RecordingFiles, ANewRecordingStaysBesideManyOfThePlayersOwn) {
  const std::string text = platform::recordingText(sampleRecording());
  for (int i = 0; i < 25; ++i) writeText("mine-" + std::to_string(i) + ".qvr", text);
  std::string error;
  const auto path = saveNewRecording(directory, 1'000'000, sampleRecording(), error);
  ASSERT_TRUE(path) << error;
  keepLatestRecordings(directory, 20, *path);
  EXPECT_TRUE(std::filesystem::exists(*path));
  EXPECT_EQ(files_test::snapshot(directory).size(), 26u);
}

TEST_F(RecordingFiles, ReadsAreBoundedAndNeverWait) {
  const std::string text = platform::recordingText(sampleRecording());
  // An ordinary open for reading would block on a FIFO with no writer, so the reader must refuse
  // it by its file type instead.
  ASSERT_EQ(::mkfifo(path("fifo.qvr").c_str(), 0600), 0);
  std::filesystem::create_directory(path("folder.qvr"));
  writeText("huge.qvr", text);
  // The file is one byte over kMaxRecordingBytes, so the size limit refuses it before any parsing.
  std::filesystem::resize_file(path("huge.qvr"), platform::kMaxRecordingBytes + 1);
  struct Case {
    std::string name;
    std::string messagePart;
  };
  const Case cases[] = {
      {"fifo.qvr", "fifo.qvr is a FIFO, not a regular file"},
      {"folder.qvr", "folder.qvr is a directory, not a regular file"},
      {"missing.qvr", "missing.qvr: No such file or directory"},
      {"huge.qvr", "at most " + std::to_string(platform::kMaxRecordingBytes) + " are read"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(readRecordingFile(path(c.name), error)) << c.name;
    // Every failure message starts with the same phrase and then names the file and the cause.
    EXPECT_NE(error.find("cannot read the recording"), std::string::npos) << error;
    EXPECT_NE(error.find(c.messagePart), std::string::npos) << c.name << ": " << error;
  }
  std::string error;
  writeText("good.qvr", text);
  const std::optional<Recording> read = readRecordingFile(path("good.qvr"), error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(*read, sampleRecording());
}

// A game played from a key script, recorded on the way: the recording replays to the same
// trace, and through the playback backend too.
TEST(RecordingBackends, ARecordedGameReplaysTheSame) {
  const std::filesystem::path golden = std::filesystem::path(QUIVENTA_SOURCE_DIR) / "tests/golden";
  ReplayOptions original;
  original.seed = 4660;
  // The first run plays the golden key script with seed 4660 and keeps its trace as the reference.
  original.keyScript = readFile(golden / "quit_resume.keys");
  original.trace = true;
  std::ostringstream originalTrace;
  std::string error;
  ASSERT_EQ(runReplay(original, originalTrace, error), 0) << error;

  // The same run with a recorder between the game and the scripted keys.
  resetGameGlobals();
  platform::Machine machine;
  platform::HeadlessBackend keys(4660);
  ASSERT_TRUE(typeKeyScript(original.keyScript, keys, error)) << error;
  platform::RecordingBackend recorder(keys, std::nullopt, false);
  ASSERT_FALSE(runQuiventaOn(machine, recorder).byExit);
  // The recording is closed with How::kLeft, as a game the player left rather than one cut short.
  const Recording recording = recorder.recordingUntil(machine, platform::RecordingEnd::How::kLeft);
  EXPECT_EQ(recording.seed, 4660);
  ASSERT_FALSE(recording.keys.empty());

  // The recording is written to text and parsed back, so the replay uses what a file would hold.
  std::optional<Recording> read =
      platform::parseRecording(platform::recordingText(recording), error);
  ASSERT_TRUE(read) << error;
  ReplayOptions again;
  again.recording = read;
  again.trace = true;
  bool stopped = false;
  again.recordingStopped = [&stopped](const std::string&) { stopped = true; };
  std::ostringstream againTrace;
  ASSERT_EQ(runReplay(again, againTrace, error), 0) << error;
  // Replaying the recording must give the same trace, line for line, as the scripted run.
  EXPECT_EQ(againTrace.str(), originalTrace.str());
  EXPECT_FALSE(stopped) << "a game the player left plays to its own end";

  // Played back over a backend that types keys of its own: those never reach the game.
  resetGameGlobals();
  platform::Machine playMachine;
  platform::HeadlessBackend noisy(0);
  // The noisy backend offers q before every seventh poll and pushes q whenever a key is awaited.
  // The playback backend must hand the game only the recording's keys.
  for (uint64_t poll = 1; poll < 400; poll += 7) noisy.typeBeforePoll(poll, {'q', 0});
  noisy.onAwaitKey([&noisy](platform::Machine& m) {
    platform::advanceToNextRetrace(m, noisy);
    m.keys.push({'q', 0});
    return true;
  });
  platform::PlaybackBackend player(noisy, *read);
  std::ostringstream playedTrace;
  // Only the high-score tables are compared here, captured through the observer. The observers are
  // cleared right after the run so that no later test sees this capture.
  gameObservers.highScoresShown = [&] { playedTrace << highScoresText(); };
  runQuiventaOn(playMachine, player);
  gameObservers = GameObservers{};
  std::istringstream lines(originalTrace.str());
  std::string tables;
  // Keeps the original trace's high-score lines, the header and its rows, to compare with what
  // playback showed.
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("high scores") || line.starts_with("row ")) tables += line + "\n";
  }
  EXPECT_NE(tables.find("QUIT 1"), std::string::npos);
  EXPECT_EQ(playedTrace.str(), tables);
}

// A game cut while it ran (a signal, a closed window) plays back to its cut and stops there: the
// pieces never rise on into moves nobody made.
TEST(RecordingBackends, ACutGamePlaysBackToItsCutAndNoFurther) {
  const std::filesystem::path golden = std::filesystem::path(QUIVENTA_SOURCE_DIR) / "tests/golden";
  constexpr uint64_t kCutAtPoll = 700;
  resetGameGlobals();
  std::string error;
  platform::Machine machine;
  platform::HeadlessBackend keys(2024);
  ASSERT_TRUE(typeKeyScript(readFile(golden / "bot_game.keys"), keys, error)) << error;
  // Ending the run with ProgramExit at poll 700 makes it a cut run, so runQuiventaOn reports
  // byExit.
  keys.onPoll([](platform::Machine&, uint64_t poll) {
    if (poll == kCutAtPoll) throw platform::ProgramExit{0};
  });
  platform::RecordingBackend recorder(keys, std::nullopt, false);
  uint64_t stepsBeforeCut = 0;
  // Counts the rising steps the game completes before the cut; the replay's trace must hold
  // exactly that many lines.
  gameObservers.risingStepDone = [&] { ++stepsBeforeCut; };
  ASSERT_TRUE(runQuiventaOn(machine, recorder).byExit);
  gameObservers = GameObservers{};
  const Recording cut = recorder.recordingUntil(machine, platform::RecordingEnd::How::kCut);
  // The end is recorded at the poll where the run was cut.
  EXPECT_EQ(cut.end.polls, kCutAtPoll);
  ASSERT_GT(stepsBeforeCut, 10u);

  const std::optional<Recording> read =
      platform::parseRecording(platform::recordingText(cut), error);
  ASSERT_TRUE(read) << error;
  ReplayOptions replay;
  replay.recording = read;
  replay.trace = true;
  std::string note;
  // recordingStopped receives the note given when the recording runs out, and that note must name
  // the cut poll.
  replay.recordingStopped = [&note](const std::string& told) { note = told; };
  std::ostringstream trace;
  EXPECT_EQ(runReplay(replay, trace, error), 0) << error;
  EXPECT_NE(note.find("cut here, at poll 700"), std::string::npos) << note;
  const std::string text = trace.str();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(stepsBeforeCut)) << text;
  // The replay stops at the cut, so the game never reaches game over.
  EXPECT_EQ(text.find("game over"), std::string::npos);
}

}  // namespace
