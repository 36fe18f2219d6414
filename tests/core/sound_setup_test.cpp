// Each scene's sound set-up, checked by what it leaves playing and at which volumes, as the
// kit's event log shows it, along the road of two games. The real effect and music files
// are loaded from the data folder.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/main.h"
#include "game/save.h"
#include "game/sound.h"
#include "tests/core/kit_events.h"
#include "tests/support/game_run.h"

namespace {
namespace fs = std::filesystem;

// What the player would hear, followed through the kit's sound events: every loaded sound
// by its file, whether it loops, its volume, and what each step started or sounded.
class Speaker {
 public:
  struct Sound {
    std::string file;  // the file's name, e.g. "0.mp3"
    bool looping = false;
    int volume = 255;  // the kit's volume of a fresh sound
  };

  // Follows the events logged since the last call.
  void Listen(const corekit::EventLog& log) {
    started_.clear();
    sounded_.clear();
    for (const std::string& line : log.Since()) {
      std::istringstream in(line);
      std::string what, how;
      int handle = 0;
      if (!(in >> what >> handle)) continue;
      in >> how;
      if (what == "sound-load" && handle != -1) {
        sounds_[handle].file = how.substr(how.find_last_of('\\') + 1);
      } else if (sounds_.count(handle) == 0) {
        continue;
      } else if (what == "sound-play" && how == "loop") {
        sounds_[handle].looping = true;
        started_.push_back(sounds_[handle].file);
      } else if (what == "sound-play") {
        sounded_.push_back(sounds_[handle].file);
      } else if (what == "sound-stop") {
        sounds_[handle].looping = false;
      } else if (what == "sound-volume") {
        sounds_[handle].volume = std::stoi(how);
      }
    }
  }

  // The tracks that loop, each with its volume.
  std::map<std::string, int> Looping() const {
    std::map<std::string, int> tracks;
    for (const auto& [handle, sound] : sounds_)
      if (sound.looping) tracks[sound.file] = sound.volume;
    return tracks;
  }
  // The volume of every sound loaded from a file with this ending.
  std::map<std::string, int> Volumes(const std::string& ending) const {
    std::map<std::string, int> volumes;
    for (const auto& [handle, sound] : sounds_)
      if (sound.file.size() >= ending.size() &&
          sound.file.compare(sound.file.size() - ending.size(), ending.size(), ending) == 0)
        volumes[sound.file] = sound.volume;
    return volumes;
  }
  const Sound* Of(int handle) const {
    auto it = sounds_.find(handle);
    return it == sounds_.end() ? nullptr : &it->second;
  }
  // The loops started and the sounds played once since the last Listen before this one.
  const std::vector<std::string>& Started() const { return started_; }
  const std::vector<std::string>& Sounded() const { return sounded_; }

 private:
  std::map<int, Sound> sounds_;
  std::vector<std::string> started_, sounded_;
};

// Every effect file, each at one volume.
std::map<std::string, int> AllEffectsAt(int volume) {
  std::map<std::string, int> effects;
  for (int slot = 0; slot < kEffectSlots; ++slot)
    effects["10_" + std::to_string(slot) + ".wav"] = volume;
  return effects;
}

TEST(SoundSetUp, EachSceneLeavesTheRightSoundsPlayingAtTheRightVolumesAlongTwoGames) {
  testkit::TempDir dir;
  fs::create_directory_symlink(fs::path(NURUMO_DATA_DIR) / "Assets", dir / "Assets");
  const fs::path old = fs::current_path();
  fs::current_path(dir.path());
  corekit::EventLog log;
  Speaker speaker;

  auto ctx = std::make_unique<GameContext>();
  ctx->save = DefaultSaveRecord();
  ctx->save.musicLevel = 4;    // 112
  ctx->save.effectsLevel = 2;  // 56

  const struct Step {
    const char* name;
    std::function<void(GameContext&)> run;
    std::map<std::string, int> looping;  // every track heard afterwards, at its volume
    std::vector<std::string> started;    // the tracks started by the step, in order
    std::map<std::string, int> effects;  // every effect loaded afterwards, at its volume
    std::vector<std::string> sounded;    // the effects played by the step
  } steps[] = {
      // Both title tracks start together, so that they run in step; the menu's is silent.
      {"title, full entry",
       [](GameContext& c) { SetUpTitleSound(c, true); },
       {{"0.mp3", 112}, {"1.mp3", 0}},
       {"0.mp3", "1.mp3"},
       {{"10_1.wav", 56}},
       {}},
      // The menu only changes which of the two is heard.
      {"menu",
       [](GameContext& c) { SetUpMenuSound(c); },
       {{"0.mp3", 0}, {"1.mp3", 112}},
       {},
       {{"10_0.wav", 56}, {"10_1.wav", 56}},
       {}},
      {"settings changed",
       [](GameContext& c) {
         c.save.musicLevel = 6;
         c.save.effectsLevel = 3;
         ReapplySettingsVolumes(c);
       },
       {{"0.mp3", 0}, {"1.mp3", 168}},
       {},
       {{"10_0.wav", 84}, {"10_1.wav", 84}},
       {}},
      // Back from the menu the title's track runs on at the new level.
      {"title, return",
       [](GameContext& c) { SetUpTitleSound(c, false); },
       {{"0.mp3", 168}, {"1.mp3", 0}},
       {},
       {{"10_0.wav", 84}, {"10_1.wav", 84}},
       {}},
      {"menu again",
       [](GameContext& c) { SetUpMenuSound(c); },
       {{"0.mp3", 0}, {"1.mp3", 168}},
       {},
       {{"10_0.wav", 84}, {"10_1.wav", 84}},
       {}},
      // The size selection's own track alone, and every effect of the game to come.
      {"size selection",
       [](GameContext& c) { SetUpSizeSelectSound(c); },
       {{"12.mp3", 168}},
       {"12.mp3"},
       AllEffectsAt(84),
       {}},
      // Silence but the first countdown beat: the play track waits for the countdown.
      {"play, timed",
       [](GameContext& c) {
         c.status.mode = MODE_TIMED;
         SetUpPlaySound(c);
       },
       {},
       {},
       AllEffectsAt(84),
       {"10_4.wav"}},
      {"scoring",
       [](GameContext& c) { SetUpScoringSound(c); },
       {{"20.mp3", 168}},
       {"20.mp3"},
       AllEffectsAt(84),
       {}},
      // A damaged save file's levels pass on as level x 28, for the kit to clamp.
      {"size selection, damaged levels",
       [](GameContext& c) {
         c.save.musicLevel = 10;
         c.save.effectsLevel = -1;
         SetUpSizeSelectSound(c);
       },
       {{"12.mp3", 280}},
       {"12.mp3"},
       AllEffectsAt(-28),
       {}},
      {"play, untimed",
       [](GameContext& c) {
         c.save.musicLevel = 0;
         c.status.mode = MODE_UNTIMED;
         SetUpPlaySound(c);
       },
       {},
       {},
       AllEffectsAt(-28),
       {"10_4.wav"}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.run(*ctx);
    speaker.Listen(log);
    log.Mark();
    EXPECT_EQ(speaker.Looping(), step.looping);
    EXPECT_EQ(speaker.Started(), step.started);
    EXPECT_EQ(speaker.Volumes(".wav"), step.effects);
    EXPECT_EQ(speaker.Sounded(), step.sounded);
  }

  // The game keeps the handles of what it loaded: the untimed play track, at the music
  // level, waiting for the countdown to end; the menu track; and all seven effects.
  const Speaker::Sound* play = speaker.Of(ctx->musicMain);
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->file, "10.mp3");
  EXPECT_EQ(play->volume, 0);
  EXPECT_FALSE(play->looping);
  ASSERT_NE(speaker.Of(ctx->musicMenu), nullptr);
  EXPECT_EQ(speaker.Of(ctx->musicMenu)->file, "1.mp3");
  for (int slot = 0; slot < kEffectSlots; ++slot) {
    ASSERT_NE(speaker.Of(ctx->effects[slot]), nullptr) << slot;
    EXPECT_EQ(speaker.Of(ctx->effects[slot])->file, "10_" + std::to_string(slot) + ".wav");
  }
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
