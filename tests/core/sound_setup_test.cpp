// Each scene's sound set-up, checked call by call through the kit's event log, along the
// road of two games. The real effect and music files are loaded from the data folder.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/main.h"
#include "game/save.h"
#include "game/sound.h"
#include "tests/core/kit_events.h"
#include "tests/support/game_run.h"

namespace {
namespace fs = std::filesystem;

// Compares logged lines with patterns in which {name} stands for a sound handle: its first
// appearance binds the name to the number logged there, later ones must show that number.
void ExpectCalls(const std::vector<std::string>& got, const std::vector<std::string>& want,
                 std::map<std::string, int>& handles) {
  ASSERT_EQ(got.size(), want.size()) << "calls logged:\n" << testing::PrintToString(got);
  for (size_t i = 0; i < want.size(); ++i) {
    const std::string& pattern = want[i];
    const size_t open = pattern.find('{');
    if (open == std::string::npos) {
      EXPECT_EQ(got[i], pattern) << "call " << i;
      continue;
    }
    const size_t close = pattern.find('}', open);
    const std::string name = pattern.substr(open + 1, close - open - 1);
    const std::string prefix = pattern.substr(0, open);
    const std::string suffix = pattern.substr(close + 1);
    const std::string& line = got[i];
    ASSERT_EQ(line.compare(0, prefix.size(), prefix), 0) << "call " << i << ": " << line;
    size_t digitsEnd = prefix.size();
    if (digitsEnd < line.size() && line[digitsEnd] == '-') ++digitsEnd;
    while (digitsEnd < line.size() && isdigit(static_cast<unsigned char>(line[digitsEnd])))
      ++digitsEnd;
    ASSERT_GT(digitsEnd, prefix.size()) << "call " << i << ": no handle in " << line;
    const int handle = std::stoi(line.substr(prefix.size(), digitsEnd - prefix.size()));
    EXPECT_EQ(line.substr(digitsEnd), suffix) << "call " << i << ": " << line;
    auto [it, added] = handles.emplace(name, handle);
    if (!added) {
      EXPECT_EQ(handle, it->second) << "call " << i << ": {" << name << "} in " << line;
    }
  }
}

std::vector<std::string> LoadAllEffects(const std::string& tag) {
  std::vector<std::string> lines;
  const char* names[] = {"move", "decide", "timeup", "start", "count", "found", "done"};
  for (int slot = 0; slot < kEffectSlots; ++slot)
    lines.push_back("sound-load {" + std::string(names[slot]) + tag + "} Assets\\Voice\\10_" +
                    std::to_string(slot) + ".wav");
  return lines;
}

std::vector<std::string> AllEffectVolumes(const std::string& tag, int volume) {
  std::vector<std::string> lines;
  const char* names[] = {"move", "decide", "timeup", "start", "count", "found", "done"};
  for (const char* name : names)
    lines.push_back("sound-volume {" + std::string(name) + tag + "} " + std::to_string(volume));
  return lines;
}

std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST(SoundSetUp, EveryScenesCallsInOrderAlongTwoGames) {
  testkit::TempDir dir;
  fs::create_directory_symlink(fs::path(NURUMO_DATA_DIR) / "Assets", dir / "Assets");
  const fs::path old = fs::current_path();
  fs::current_path(dir.path());
  corekit::EventLog log;

  auto ctx = std::make_unique<GameContext>();
  ctx->save = DefaultSaveRecord();
  ctx->save.musicLevel = 4;    // 112
  ctx->save.effectsLevel = 2;  // 56
  std::map<std::string, int> handles;

  const struct Step {
    const char* name;
    std::function<void(GameContext&)> run;
    std::vector<std::string> calls;
  } steps[] = {
      {"title, full entry",
       [](GameContext& c) { SetUpTitleSound(c, true); },
       {"sound-load {main} Assets\\Music\\0.mp3", "sound-load {menu} Assets\\Music\\1.mp3",
        "sound-play {main} loop", "sound-play {menu} loop", "sound-volume {main} 112",
        "sound-volume {menu} 0", "sound-load {decide} Assets\\Voice\\10_1.wav",
        "sound-volume {decide} 56"}},
      {"menu",
       [](GameContext& c) { SetUpMenuSound(c); },
       {"sound-volume {main} 0", "sound-volume {menu} 112",
        "sound-load {move} Assets\\Voice\\10_0.wav", "sound-load {decide} Assets\\Voice\\10_1.wav",
        "sound-volume {move} 56", "sound-volume {decide} 56"}},
      {"settings changed",
       [](GameContext& c) {
         c.save.musicLevel = 6;
         c.save.effectsLevel = 3;
         ReapplySettingsVolumes(c);
       },
       {"sound-volume {menu} 168", "sound-volume {move} 84", "sound-volume {decide} 84"}},
      {"title, return",
       [](GameContext& c) { SetUpTitleSound(c, false); },
       {"sound-volume {main} 168", "sound-volume {menu} 0",
        "sound-load {decide} Assets\\Voice\\10_1.wav", "sound-volume {move} 84",
        "sound-volume {decide} 84"}},
      {"menu again",
       [](GameContext& c) { SetUpMenuSound(c); },
       {"sound-volume {main} 0", "sound-volume {menu} 168",
        "sound-load {move} Assets\\Voice\\10_0.wav", "sound-load {decide} Assets\\Voice\\10_1.wav",
        "sound-volume {move} 84", "sound-volume {decide} 84"}},
      {"size selection", [](GameContext& c) { SetUpSizeSelectSound(c); },
       Join({{"sound-stop {main}", "sound-stop {menu}", "sound-load {select} Assets\\Music\\12.mp3",
              "sound-play {select} loop"},
             LoadAllEffects(""),
             {"sound-volume {select} 168"},
             AllEffectVolumes("", 84)})},
      {"play, timed",
       [](GameContext& c) {
         c.status.mode = MODE_TIMED;
         SetUpPlaySound(c);
       },
       {"sound-stop {select}", "sound-load {timed} Assets\\Music\\11.mp3",
        "sound-volume {timed} 168", "sound-play {count} once"}},
      {"scoring",
       [](GameContext& c) { SetUpScoringSound(c); },
       {"sound-load {scoring} Assets\\Music\\20.mp3", "sound-volume {scoring} 168",
        "sound-play {scoring} loop"}},
      // A damaged save file's levels pass on as level x 28.
      {"size selection, damaged levels",
       [](GameContext& c) {
         c.save.musicLevel = 10;
         c.save.effectsLevel = -1;
         SetUpSizeSelectSound(c);
       },
       Join({{"sound-stop {scoring}", "sound-stop {menu}",
              "sound-load {select2} Assets\\Music\\12.mp3", "sound-play {select2} loop"},
             LoadAllEffects("2"),
             {"sound-volume {select2} 280"},
             AllEffectVolumes("2", -28)})},
      {"play, untimed",
       [](GameContext& c) {
         c.save.musicLevel = 0;
         c.status.mode = MODE_UNTIMED;
         SetUpPlaySound(c);
       },
       {"sound-stop {select2}", "sound-load {untimed} Assets\\Music\\10.mp3",
        "sound-volume {untimed} 0", "sound-play {count2} once"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    log.Mark();
    step.run(*ctx);
    ExpectCalls(log.Since(), step.calls, handles);
  }
  for (const auto& [name, handle] : handles) EXPECT_NE(handle, -1) << "{" << name << "} loaded";
  EXPECT_EQ(ctx->musicMain, handles["untimed"]);
  EXPECT_EQ(ctx->musicMenu, handles["menu"]);
  for (int slot = 0; slot < kEffectSlots; ++slot) EXPECT_NE(ctx->effects[slot], -1) << slot;
  EXPECT_EQ(ctx->effects[SE_DECIDE], handles["decide2"]);
  fs::current_path(old);
}

TEST(SoundSetUp, EffectsPlayOnceAndOnlyLoadedSlotsTakeTheVolume) {
  corekit::EventLog log;
  auto ctx = std::make_unique<GameContext>();
  ctx->save.effectsLevel = 9;
  ctx->effects[SE_START] = 7003;  // handles the kit does not know are still passed on
  ctx->effects[SE_SCORING_DONE] = 7006;
  ApplyEffectsVolume(*ctx);
  PlayEffect(*ctx, SE_START);
  PlayEffect(*ctx, SE_MOVE);
  EXPECT_EQ(log.Since(), (std::vector<std::string>{"sound-volume 7003 252", "sound-volume 7006 252",
                                                   "sound-play 7003 once", "sound-play -1 once"}));
}

TEST(SoundSetUp, MusicActionsAreLoopingStartsStopsAndVolumes) {
  corekit::EventLog log;
  StartMusic(7100);
  StopMusic(7100);
  SetMusicVolume(7100, 33);
  int handle = 5;
  LoadMusic(handle, u"no\\such\\track.mp3");
  EXPECT_EQ(handle, -1);
  EXPECT_EQ(log.Since(), (std::vector<std::string>{"sound-play 7100 loop", "sound-stop 7100",
                                                   "sound-volume 7100 33",
                                                   "sound-load -1 no\\such\\track.mp3"}));
}

TEST(SoundSetUp, LevelsBecomeKitVolumesInStepsOf28) {
  const struct {
    int level, volume;
  } cases[] = {{0, 0},    {1, 28},   {5, 140},    {7, 196},           {9, 252},
               {10, 280}, {-1, -28}, {100, 2800}, {INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}};
  for (const auto& c : cases) EXPECT_EQ(LevelToVolume(c.level), c.volume) << c.level;
}

}  // namespace
