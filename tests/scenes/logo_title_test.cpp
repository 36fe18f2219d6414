// The logo's timeline and the title's keys, run as the real program on the headless backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board.h"
#include "kit/internal.h"
#include "kit/kit.h"
#include "tests/scenes/scene_util.h"
#include "tests/support/game_run.h"

namespace {
using namespace scenes;
using testkit::HandleLoaded;
using testkit::RunGame;
using testkit::RunOptions;

// Pixels of a frame that differ by more than one step from the logo drawn whole at (0, -5)
// at alpha over black (alpha 0: a black frame).
int LogoMismatches(const testkit::Image& shot, const testkit::Image& logo, int alpha) {
  // The logo sits at (0, -5), so screen row y shows logo row y + 5 and the logo's top five rows
  // never appear. Screen pixels outside the logo's extent are expected black. Every pixel of the
  // shot is checked, so stray ink anywhere counts.
  int bad = 0;
  for (int y = 0; y < shot.height; ++y) {
    for (int x = 0; x < shot.width; ++x) {
      std::uint32_t expected = 0;
      // With alpha 0 the blend of black and the logo is black, which is how the lead-in and
      // after-fade frames are checked with the same function.
      if (x < logo.width && y + 5 < logo.height) expected = Blend(0, logo.rgb(x, y + 5), alpha);
      if (!Near(shot.rgb(x, y), expected, 1)) ++bad;
    }
  }
  return bad;
}

// The pass whose frame loads the title picture first, or -1.
int TitleEntryPass(const testkit::GameRun& run) {
  // Only the first Title.png load counts, so a later reload (after a return from the menu) never
  // changes the answer.
  for (const auto& line : EventsWith(run, "graph-load "))
    if (line.find("Title.png") != std::string::npos) return testkit::PassOf(line);
  return -1;
}

TEST(Logo, FadesInHoldsFadesOutAndHandsOverToTheTitle) {
  // The alpha byte is masked off. Pixels more than 64 steps from black count as bright. A mostly
  // dark logo would match the black frames trivially and prove nothing.
  const auto logo = testkit::LoadPng(AssetPath("Tolvane.png"));
  int bright = 0;
  for (auto p : logo.pixels) bright += Near(p & 0xFFFFFF, 0, 64) ? 0 : 1;
  ASSERT_GT(bright, 1000) << "the logo must show something for this test to mean anything";

  // pass -> alpha of the logo in that frame (pass p shows the logo's frame p - 1)
  const std::vector<std::pair<int, int>> frames = {
      {1, 0},    {2, 0},     {30, 0},    {31, 0},    {32, 17},  {38, 119}, {45, 238},
      {46, 255}, {80, 255},  {105, 255}, {106, 255}, {107, 238}, {113, 136}, {120, 17},
      {121, 0},  {151, 0}};
  // Fade-in starts after pass 31 and adds 17 a pass: pass 32 gives 17, pass 38 gives 7 × 17 = 119,
  // pass 46 gives 255. The hold lasts to pass 106. Fade-out drops 17 a pass from pass 107: pass
  // 113 gives 255 − 7 × 17 = 136, pass 120 gives 17, pass 121 gives 0. Each listed pass is asked
  // for as a shot.
  std::vector<int> shots;
  for (auto [pass, alpha] : frames) shots.push_back(pass);

  testkit::TempDir dir;
  RunOptions options;
  // There are no keys, only shots, so the logo runs its full unskipped timeline.
  options.script = Script({}, shots);
  options.closeAtPass = 153;
  options.wantFrames = true;
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;

  for (auto [pass, alpha] : frames) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    EXPECT_EQ(LogoMismatches(testkit::Shot(run, pass), logo, alpha), 0) << "alpha " << alpha;
  }
  // A result of -2 means no such load was found, so this only checks that the logo picture was
  // loaded at all.
  EXPECT_NE(HandleLoaded(run, "graph-load", "Tolvane.png"), -2);
  EXPECT_EQ(testkit::PassOf(EventsWith(run, "graph-load ").at(0)), 1)
      << "the logo loads its picture on its entry frame";
  EXPECT_EQ(TitleEntryPass(run), kTitleEntry) << "151 frames after the logo's entry";
  // rfind with position 0 is a starts-with test. Any "sound-" event before the title's entry fails
  // the test.
  for (const auto& line : run.events) {
    if (testkit::PassOf(line) >= kTitleEntry) continue;
    EXPECT_EQ(EventText(line).rfind("sound-", 0), std::string::npos) << "the logo is silent";
  }
}

TEST(Logo, SpaceFromFrameOneTo104JumpsIntoTheFadeOut) {
  // pass of the SPACE -> pass of the title's entry frame
  const std::vector<std::pair<int, int>> cases = {
      {1, kTitleEntry},  // the entry frame reads no key
      {2, 48},           // frame 1: 46 passes later
      {11, 57},
      {31, 77},
      {105, 151},           // frame 104, the last that skips
      {106, kTitleEntry},   // frame 105: already fading out
      {140, kTitleEntry}};
  // A skip jumps to fade-out frame 106. A SPACE at pass 2 (frame 1) shows frame 106 at pass 3, and
  // the title enters 45 passes later at 48. A SPACE at pass 105 shows frame 106 at pass 106 and
  // reaches the title at 151. From pass 106 on, the logo is already past frame 104, so the key
  // changes nothing and the title enters at its normal pass.
  for (auto [spacePass, titlePass] : cases) {
    SCOPED_TRACE("SPACE at pass " + std::to_string(spacePass));
    testkit::TempDir dir;
    RunOptions options;
    options.script = Script({{std::to_string(spacePass), "SPACE"}});
    options.closeAtPass = 155;
    auto run = RunGame(dir.path(), options);
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    EXPECT_EQ(TitleEntryPass(run), titlePass);
  }
}

TEST(Logo, ASkipDuringTheLeadInNeverShowsTheLogoAtFullStrength) {
  const auto logo = testkit::LoadPng(AssetPath("Tolvane.png"));
  testkit::TempDir dir;
  RunOptions options;
  // SPACE in frame 10: frame 106 follows at once, alpha 238, down to 17 at frame 119.
  options.script = Script({{"11", "SPACE"}}, {11, 12, 13, 25, 26});
  options.closeAtPass = 30;
  options.wantFrames = true;
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  // Pass 11 still shows lead-in frame 10, which is black. Pass 12 jumps to alpha 238 and loses 17
  // a pass: pass 13 gives 221, pass 25 gives 238 − 13 × 17 = 17, and pass 26 gives 0. The logo
  // never reaches 255.
  EXPECT_EQ(LogoMismatches(testkit::Shot(run, 11), logo, 0), 0);
  EXPECT_EQ(LogoMismatches(testkit::Shot(run, 12), logo, 238), 0);
  EXPECT_EQ(LogoMismatches(testkit::Shot(run, 13), logo, 221), 0);
  EXPECT_EQ(LogoMismatches(testkit::Shot(run, 25), logo, 17), 0);
  EXPECT_EQ(LogoMismatches(testkit::Shot(run, 26), logo, 0), 0);
}

// The title picture drawn whole at (0, 0), outside the rows of the version line.
TEST(Title, TheEntryFrameDrawsThePictureAndTheCentredVersionLine) {
  const auto title = testkit::LoadPng(AssetPath("Title.png"));
  testkit::TempDir dir;
  RunOptions options;
  // Two shots are taken, the entry frame and one five passes later, to show the picture and line
  // are drawn the same on later frames.
  options.script = Script({}, {kTitleEntry, kTitleEntry + 5});
  options.closeAtPass = kTitleEntry + 6;
  options.wantFrames = true;
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;

  for (int pass : {kTitleEntry, kTitleEntry + 5}) {
    SCOPED_TRACE("pass " + std::to_string(pass));
    const auto shot = testkit::Shot(run, pass);
    int pictureMismatches = 0;
    int inkLeft = 720, inkRight = -1, inkTop = 480, inkBottom = -1;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 720; ++x) {
        // Outside the picture's extent the frame is expected black.
        const std::uint32_t expected = x < title.width && y < title.height ? title.rgb(x, y) : 0;
        if (Near(shot.rgb(x, y), expected, 1)) continue;
        // Rows 436 to 465 hold the version line. Any mismatch there is counted as its ink and
        // widens the ink's box, instead of failing the picture.
        if (y < 436 || y > 465) {
          ++pictureMismatches;
        } else {
          inkLeft = std::min(inkLeft, x);
          inkRight = std::max(inkRight, x);
          inkTop = std::min(inkTop, y);
          inkBottom = std::max(inkBottom, y);
        }
      }
    }
    EXPECT_EQ(pictureMismatches, 0);
    ASSERT_GE(inkRight, 0) << "the version line is drawn";
    // The top edge is at least 440 and the bottom at most 456, so the line fits a 14-pixel font's
    // height.
    EXPECT_GE(inkTop, 440) << "its top edge is at y 440";
    EXPECT_LE(inkBottom, 440 + 16);
    // "Version 1.0.1" is about 90 pixels wide at size 14; its ink is centred on x 360.
    EXPECT_GT(inkRight - inkLeft, 60);
    EXPECT_LT(inkRight - inkLeft, 120);
    // The ink's midpoint must sit within 4 pixels of the screen's centre, x 360.
    EXPECT_NEAR((inkLeft + inkRight) / 2.0, 360.0, 4.0);
  }
}

// The line as the kit draws it in this process, white on black, gives each pixel's ink
// coverage; the game's frame must hold exactly that ink in black over the title picture,
// at x = (720 - measured width) / 2 and y 440.
TEST(Title, TheVersionLineStandsAtHalfTheWidthLeftOverByItsMeasure) {
  constexpr char16_t kLine[] = u"Version 1.0.1";
  SetDrawScreen(DX_SCREEN_FRONT);
  SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
  kit::ClearFront();
  // The line is drawn white on black in this process at the game's size, so each pixel's red
  // channel is that pixel's ink coverage.
  SetTextFont(14);
  const int width = GetDrawStringWidth(kLine, -1, FALSE);
  DrawString(0, 0, kLine, GetColor(255, 255, 255), 0);
  const auto coverage = kit::FrontScreen().pixels;
  kit::ClearFront();
  // The kit's fonts are released in this process before the game runs.
  kit::ShutdownText();
  ASSERT_GT(width, 40);

  const auto title = testkit::LoadPng(AssetPath("Title.png"));
  testkit::TempDir dir;
  RunOptions options;
  options.script = Script({}, {kTitleEntry});
  options.closeAtPass = kTitleEntry + 1;
  options.wantFrames = true;
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const auto shot = testkit::Shot(run, kTitleEntry);

  // Integer division drops a half pixel. For example, a width of 91 gives (720 − 91) / 2 = 314.
  const int left = (720 - width) / 2;
  int inked = 0, bad = 0;
  for (int y = 0; y < 30; ++y) {
    // The window runs 4 pixels left and 7 pixels right of the measured width. Those margin pixels
    // have no coverage and must show the untouched picture.
    for (int x = -4; x < width + 8; ++x) {
      const int c = x >= 0 ? static_cast<int>(coverage[static_cast<size_t>(y) * 720 + x] >> 16 & 0xFF) : 0;
      // Counting only strong coverage guards against an empty reference drawing, which would pass
      // trivially.
      inked += c > 128 ? 1 : 0;
      const int wx = left + x, wy = 440 + y;
      // The picture is darkened toward black by the coverage: c = 0 leaves the picture, c = 255
      // gives black, and values in between blend, within one step.
      if (!Near(shot.rgb(wx, wy), Blend(title.rgb(wx, wy), 0, c), 1)) ++bad;
    }
  }
  EXPECT_GT(inked, 50);
  EXPECT_EQ(bad, 0) << "width " << width << ", drawn from x " << left;
}

TEST(Title, AFullEntryStartsBothTracksAndAReturnFromTheMenuKeepsThem) {
  testkit::TempDir dir;
  RunOptions options;
  // Into the menu, down to its last item, back to the title, and into the menu again.
  options.script = Script({{std::to_string(kTitleEntry), "SPACE"},
                           {"159", "DOWN"},
                           {"161", "DOWN"},
                           {"163", "DOWN"},
                           {"165", "DOWN"},
                           {"167", "SPACE"},
                           {"170", "SPACE"}});
  // The keys come two passes apart so each one is a fresh press. Four DOWNs reach the last item.
  // The SPACE at 167 returns to the title, which loads at 168. The SPACE at 170 opens the menu
  // again.
  options.closeAtPass = 175;
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  // Each track's handle is taken from its load event, and -2 means it was never loaded.
  const int main = HandleLoaded(run, "sound-load", "Music\\0.mp3");
  const int menu = HandleLoaded(run, "sound-load", "Music\\1.mp3");
  ASSERT_NE(main, -2);
  ASSERT_NE(menu, -2);

  // On the full entry pass both tracks are started looping. Their volumes then decide which one is
  // heard.
  const std::vector<std::string> fullEntry = EventsIn(run, kTitleEntry, "sound-");
  EXPECT_NE(std::find(fullEntry.begin(), fullEntry.end(),
                      "sound-play " + std::to_string(main) + " loop"),
            fullEntry.end());
  EXPECT_NE(std::find(fullEntry.begin(), fullEntry.end(),
                      "sound-play " + std::to_string(menu) + " loop"),
            fullEntry.end());

  ASSERT_EQ(TitleEntryPass(run), kTitleEntry);
  const int returnPass = 168;
  std::vector<std::string> titleLoads;
  for (const auto& line : EventsWith(run, "graph-load "))
    if (line.find("Title.png") != std::string::npos) titleLoads.push_back(line);
  // There are exactly two title loads: the first entry and the return.
  ASSERT_EQ(titleLoads.size(), 2u);
  EXPECT_EQ(testkit::PassOf(titleLoads[1]), returnPass);

  // The return only changes volumes, raising the main track to 252 and silencing the menu track,
  // with no reload or restart.
  const auto back = EventsIn(run, returnPass, "sound-");
  for (const auto& text : back) {
    EXPECT_EQ(text.find("mp3"), std::string::npos) << "no track is loaded again: " << text;
    EXPECT_EQ(text.find(" loop"), std::string::npos) << "no track restarts: " << text;
  }
  EXPECT_NE(std::find(back.begin(), back.end(), "sound-volume " + std::to_string(main) + " 252"),
            back.end());
  EXPECT_NE(std::find(back.begin(), back.end(), "sound-volume " + std::to_string(menu) + " 0"),
            back.end());
  // The menu entered again from this title starts over: the sheet loads at pass 171.
  EXPECT_NE(HandleLoaded(run, "graph-load", "MenuMap.png", returnPass + 1), -2);
}

TEST(Title, EscEndsTheProgramAfterItsFrameAndWritesNothing) {
  testkit::TempDir dir;
  // The save file is written before the run so the exit can be checked for leaving it byte for
  // byte.
  SaveFixture save;
  save.Set(kSlotMusic, 4).Set(kSlotWords, 77).WithTail();
  save.WriteTo(dir);
  RunOptions options;
  options.script = Script({{"160", "ESC"}}, {160, 161});
  options.closeAtPass = 300;
  options.wantFrames = true;
  auto run = RunGame(dir.path(), options);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  // The ESC pass is still finished and shown. The loop stops before pass 161 produces a frame, and
  // no event comes later than 161.
  EXPECT_TRUE(ShotExists(run, 160)) << "the ESC frame is finished and shown";
  EXPECT_FALSE(ShotExists(run, 161)) << "the loop ends at the next pass";
  for (const auto& line : run.events) EXPECT_LE(testkit::PassOf(line), 161) << line;
  const int decide = HandleLoaded(run, "sound-load", "10_1.wav");
  // ESC sounds the decide effect once in its own pass.
  EXPECT_EQ(EffectPlays(run, decide, 160, 160), 1);
  EXPECT_EQ(testkit::ReadBytes(dir / "savedata"), save.bytes) << "nothing is saved at exit";
}

TEST(Title, SpaceAndEscTogetherEndTheProgramBeforeTheMenuRuns) {
  testkit::TempDir dir;
  RunOptions options;
  options.script = Script({{"160", "SPACE ESC"}}, {160, 161});
  options.closeAtPass = 300;
  options.wantFrames = true;
  auto run = RunGame(dir.path(), options);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  const int decide = HandleLoaded(run, "sound-load", "10_1.wav");
  ASSERT_NE(decide, -2);
  // Both keys of the same pass sound the decide effect, giving two plays. ESC still ends the
  // program before the menu loads its sheet.
  EXPECT_EQ(EffectPlays(run, decide, 160, 160), 2);
  EXPECT_EQ(HandleLoaded(run, "graph-load", "MenuMap.png"), -2) << "the menu never runs";
  EXPECT_FALSE(ShotExists(run, 161));
}

TEST(Title, ASpaceOnTheEntryFrameOpensTheMenuAtOnce) {
  testkit::TempDir dir;
  RunOptions options;
  options.script = Script({{std::to_string(kTitleEntry), "SPACE"}});
  options.closeAtPass = kMenuEntry + 2;
  auto run = RunGame(dir.path(), options);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const int decide = HandleLoaded(run, "sound-load", "10_1.wav");
  // The title reads keys on its entry frame. The menu's entry pass then loads only its sheet.
  EXPECT_EQ(EffectPlays(run, decide, kTitleEntry, kTitleEntry), 1);
  const auto loads = EventsIn(run, kMenuEntry, "graph-load ");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_NE(loads[0].find("MenuMap.png"), std::string::npos);
}

TEST(Title, EscHeldFromBeforeTheEntryDoesNotEndTheProgramButANewPressDoes) {
  testkit::TempDir dir;
  RunOptions options;
  // ESC is held from pass 140 through the title's entry up to 165. Only a press that goes down
  // while the title runs counts, so the new press at 170 ends the program after that frame.
  options.script = Script({{"140-165", "ESC"}, {"170", "ESC"}}, {165, 169, 170, 171});
  options.closeAtPass = 300;
  options.wantFrames = true;
  auto run = RunGame(dir.path(), options);
  EXPECT_EQ(run.exitCode, 0) << run.stderrText;
  EXPECT_TRUE(ShotExists(run, 169)) << "still running after the held ESC";
  EXPECT_TRUE(ShotExists(run, 170));
  EXPECT_FALSE(ShotExists(run, 171)) << "the fresh press ends it";
}

}  // namespace
