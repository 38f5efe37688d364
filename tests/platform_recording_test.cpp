// Recordings: the text they are written as, read back exactly; damaged ones and those of other
// versions refused with their messages; and a game recorded as it is played replays the same.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "bot/replay.h"
#include "game/entry.h"
#include "game/program_reset.h"
#include "game/wave_loop.h"
#include "launch/recording_files.h"
#include "platform/keyboard.h"
#include "platform/recording.h"
#include "platform/recording_backend.h"
#include "rules/game_observers.h"
#include "rules/game_state.h"

namespace {

using platform::KeyCode;
using platform::Recording;
using platform::ScriptedKey;
using When = platform::ScriptedKey::When;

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
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "QUIVENTA recording 1 quiventa " + std::string(platform::gameVersion()));
  EXPECT_NE(text.find("\n~1200:S\n@20:Left\n@21:@\n~\n@22:Ins\n@23:Del\n@24:F10\n"),
            std::string::npos)
      << text;
  std::string error;
  const std::optional<Recording> back = platform::parseRecording(text, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, recording);
}

TEST(RecordingText, RefusesWhatIsNotARecordingOfThisVersion) {
  const std::string good = platform::recordingText(sampleRecording());
  const std::string header = good.substr(0, good.find('\n') + 1);
  const std::string body = good.substr(header.size());
  auto replaced = [&](std::string_view from, std::string_view to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Refusal {
    std::string name;
    std::string text;
    std::string messagePart;
  };
  const Refusal refusals[] = {
      {"empty", "", "not a QUIVENTA recording"},
      {"a key script", "@20:Left\n", "not a QUIVENTA recording"},
      {"a future format", "QUIVENTA recording 2 quiventa 9.0.0\n" + body,
       "format 2, made by a newer version"},
      {"another game version", "QUIVENTA recording 1 quiventa 0.1.0\n" + body,
       "made by quiventa 0.1.0"},
      {"cut short", good.substr(0, good.size() / 2), "cut short"},
      {"a key changed", replaced("@20:Left", "@20:Right"), "do not match its check"},
      {"a poll changed", replaced("@100:Esc", "@101:Esc"), "do not match its check"},
      {"the seed changed", replaced("seed 4660", "seed 4661"), "do not match its check"},
      {"a line lost", replaced("@21:@\n", ""), "do not match its check"},
      {"no header number", "QUIVENTA recording x\n" + body, "format version"},
  };
  for (const Refusal& refusal : refusals) {
    std::string error;
    EXPECT_FALSE(platform::parseRecording(refusal.text, error)) << refusal.name;
    EXPECT_NE(error.find(refusal.messagePart), std::string::npos) << refusal.name << ": " << error;
  }
}

TEST(RecordingFiles, KeepsTheLatestAndWritesWhole) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("quiventa_recordings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
       "_" + std::to_string(reinterpret_cast<uintptr_t>(&folder)));
  std::filesystem::create_directories(folder);
  std::string error;
  for (std::time_t start = 1'000'000; start < 1'000'025; ++start) {
    ASSERT_TRUE(writeTextFile(newRecordingPath(folder, start), "x", error)) << error;
  }
  // Two games begun in the same second both keep their file.
  const std::filesystem::path again = newRecordingPath(folder, 1'000'024);
  EXPECT_EQ(again.filename(), "1970-01-12_13-47-04_2.qvr");
  keepLatestRecordings(folder, 20);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(names.front(), "1970-01-12_13-46-45.qvr");
  EXPECT_EQ(names.back(), "1970-01-12_13-47-04.qvr");
  EXPECT_FALSE(writeTextFile(folder / "missing" / "x.qvr", "x", error));
  EXPECT_FALSE(readRecordingFile(folder / "missing.qvr", error));
  std::filesystem::remove_all(folder);
}

// A game played from a key script, recorded on the way: the recording replays to the same
// trace, and through the playback backend too.
TEST(RecordingBackends, ARecordedGameReplaysTheSame) {
  const std::filesystem::path golden = std::filesystem::path(QUIVENTA_SOURCE_DIR) / "tests/golden";
  ReplayOptions original;
  original.seed = 4660;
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
  runQuiventaOn(machine, recorder);
  const Recording& recording = recorder.recording();
  EXPECT_EQ(recording.seed, 4660);
  ASSERT_FALSE(recording.keys.empty());

  std::optional<Recording> read =
      platform::parseRecording(platform::recordingText(recording), error);
  ASSERT_TRUE(read) << error;
  ReplayOptions again;
  again.seed = read->seed;
  again.keyScript = platform::keyScriptOf(*read);
  again.trace = true;
  std::ostringstream againTrace;
  ASSERT_EQ(runReplay(again, againTrace, error), 0) << error;
  EXPECT_EQ(againTrace.str(), originalTrace.str());

  // Played back over a backend that types keys of its own: those never reach the game.
  resetGameGlobals();
  platform::Machine playMachine;
  platform::HeadlessBackend noisy(0);
  for (uint64_t poll = 1; poll < 400; poll += 7) noisy.typeBeforePoll(poll, {'q', 0});
  noisy.onAwaitKey([&noisy](platform::Machine& m) {
    platform::advanceToNextRetrace(m, noisy);
    m.keys.push({'q', 0});
    return true;
  });
  platform::PlaybackBackend player(noisy, *read);
  std::ostringstream playedTrace;
  gameObservers.highScoresShown = [&] { playedTrace << highScoresText(); };
  runQuiventaOn(playMachine, player);
  gameObservers = GameObservers{};
  std::istringstream lines(originalTrace.str());
  std::string tables;
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("high scores") || line.starts_with("row ")) tables += line + "\n";
  }
  EXPECT_NE(tables.find("QUIT 1"), std::string::npos);
  EXPECT_EQ(playedTrace.str(), tables);
}

}  // namespace
