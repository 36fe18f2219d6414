// One whole session as a player would run it: logo, title, menu with the settings changed
// and saved, a timed 4 x 4 game with words typed, the results paged, back to the logo and
// the title, and ESC to end the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scenes/scene_util.h"

namespace {
using namespace scenes;
using testkit::RunGame;
using testkit::RunOptions;
using testkit::TempDir;

// The logo runs whole (kTitleEntry, kMenuEntry, kMenuKeys); the passes after the menu
// follow from the keys below.
constexpr int kSizeSelect = kMenuKeys + 23;  // after the settings and the way back up
constexpr int kPlay = kSizeSelect + 2;
constexpr int kScoring = kPlay + 30 * 65 + 92;  // the time runs out
constexpr int kResults = kScoring + 135;        // CATS on the top row: see the scoring tests
constexpr int kLogo = kResults + 7;
constexpr int kTitleAgain = kLogo + 151;

std::string SessionScript() {
  ScriptBuilder s;
  s.Keys(kTitleEntry, "SPACE");
  // DOWN three times to the settings, open them, music and effects one level down, close.
  int p = kMenuKeys;
  for (int i = 0; i < 3; ++i, p += 2) s.Keys(p, "DOWN");
  s.Keys(p, "SPACE").Keys(p + 2, "LEFT").Keys(p + 4, "DOWN").Keys(p + 6, "LEFT").Keys(p + 8, "ESC");
  p += 10;
  for (int i = 0; i < 3; ++i, p += 2) s.Keys(p, "UP");
  s.Keys(p, "SPACE");  // timed play
  EXPECT_EQ(p + 1, kSizeSelect);
  s.Keys(kSizeSelect + 1, "SPACE");
  const int type = kPlay + 91;
  s.Keys(type, "C").Keys(type + 2, "RIGHT A").Keys(type + 4, "RIGHT T").Keys(type + 6, "RIGHT S");
  s.Keys(kResults + 2, "RIGHT").Keys(kResults + 4, "RIGHT").Keys(kResults + 6, "SPACE");
  s.Keys(kTitleAgain, "ESC");
  return s.str();
}

std::vector<std::string> Names(const testkit::GameRun& run, const std::string& kind,
                               const std::string& how) {
  std::vector<std::string> names;
  for (const auto& call : SoundCalls(run))
    if (call.kind == kind && (how.empty() || call.how == how)) names.push_back(call.file);
  return names;
}

TEST(Session, AWholeSessionFromTheLogoToEsc) {
  TempDir dir;
  testkit::MakeDictionary(
      dir / "quorvid.db",
      {{"CAT", "a small animal"}, {"CATS", "more than one cat"}, {"AT", "in a place"}});
  RunOptions options;
  options.script = SessionScript();
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;

  // Scenes by the pictures they load on entry.
  std::vector<std::pair<int, std::string>> pictures;
  for (const auto& line : run.events) {
    std::istringstream in(EventText(line));
    std::string word, path;
    int handle = 0;
    if (in >> word >> handle >> path && word == "graph-load")
      pictures.push_back({testkit::PassOf(line), BaseName(path)});
  }
  const std::vector<std::pair<int, std::string>> expectedPictures = {
      {1, "Tolvane.png"},           {kTitleEntry, "Title.png"},
      {kMenuEntry, "MenuMap.png"},  {kMenuKeys + 6, "SetupDialog.png"},
      {kSizeSelect, "GameMap.png"}, {kLogo, "Tolvane.png"},
      {kTitleAgain, "Title.png"},
  };
  EXPECT_EQ(pictures, expectedPictures);

  const std::vector<std::string> loops = {"0.mp3",  "1.mp3", "12.mp3", "11.mp3",
                                          "20.mp3", "0.mp3", "1.mp3"};
  EXPECT_EQ(Names(run, "play", "loop"), loops);

  std::vector<std::string> effects = {kDecide};           // SPACE on the title
  for (int i = 0; i < 3; ++i) effects.push_back(kMove);   // DOWN to the settings
  effects.push_back(kDecide);                             // open them
  for (int i = 0; i < 3; ++i) effects.push_back(kMove);   // LEFT, DOWN, LEFT
  effects.push_back(kDecide);                             // ESC closes and saves
  for (int i = 0; i < 3; ++i) effects.push_back(kMove);   // UP to timed play
  effects.push_back(kDecide);                             // SPACE
  effects.push_back(kDecide);                             // SPACE on the size
  for (int i = 0; i < 3; ++i) effects.push_back(kCount);  // the countdown
  effects.push_back(kStart);
  effects.push_back(kDecide);    // C
  for (int i = 0; i < 3; ++i) {  // RIGHT A, RIGHT T, RIGHT S
    effects.push_back(kMove);
    effects.push_back(kDecide);
  }
  for (int i = 0; i < 10; ++i) effects.push_back(kCount);  // the last ten seconds
  effects.push_back(kTimeUp);
  for (int i = 0; i < 3; ++i) effects.push_back(kWordFound);  // CAT, CATS, AT
  effects.push_back(kScoringDone);
  effects.push_back(kMove);  // the pages
  effects.push_back(kMove);
  effects.push_back(kDecide);  // SPACE to the logo
  effects.push_back(kDecide);  // ESC on the title
  EXPECT_EQ(Names(run, "play", "once"), effects);

  EXPECT_EQ(PassesOf(run, "play", kScoringDone), std::vector<int>{kResults - 1});
  EXPECT_EQ(LoadPass(run, "20.mp3"), kScoring);

  auto expected = testkit::DefaultSaveBytes();
  expected[4 * 6] = 3;     // words ever found
  expected[4 * 7] = 3;     // best combo
  expected[4 * 8] = 8;     // music level
  expected[4 * 9] = 6;     // effects level
  expected[4 * 16] = 170;  // the timed 4 x 4 best
  EXPECT_EQ(testkit::ReadBytes(dir / "savedata"), expected);
}

}  // namespace
