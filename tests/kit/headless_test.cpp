// The headless backend's contract: the key script and its errors, passes and closing,
// the virtual clock, shots, failures on request and the event log.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kit/internal.h"
#include "kit/kit.h"
#include "tests/support/game_run.h"

namespace {

namespace fs = std::filesystem;

// Indexes KEY_LETTERS from 'A', so only the upper-case letters 'A' to 'Z' are in range.
int Letter(char letter) {
  return KEY_LETTERS[letter - 'A'];
}

// ---- the parser, in process -----------------------------------------------------

TEST(HeadlessScript, ReadsKeysRangesShotsAndCloseAndSkipsComments) {
  const std::string text =
      "# a comment line\n"
      "\n"
      "2 SPACE\r\n"
      "   3-5 A UP   # keys held\n"
      "3 B\n"
      "10 shot\n"
      "12 close\n";
  // The second argument says whether shots have a folder to go to; with false a shot is an error.
  kit::Script script = kit::ParseScript(text, true);
  ASSERT_EQ(script.error, "");
  // "3 B" stays a step of its own even though passes 3 to 5 already have a step, so five steps
  // come out of five key lines; a single pass gives from equal to to.
  ASSERT_EQ(script.steps.size(), 5u);
  EXPECT_EQ(script.steps[0].from, 2);
  EXPECT_EQ(script.steps[0].to, 2);
  EXPECT_EQ(script.steps[0].keys, std::vector<int>({KEY_SPACE}));
  EXPECT_EQ(script.steps[0].line, 3);
  EXPECT_EQ(script.steps[1].from, 3);
  EXPECT_EQ(script.steps[1].to, 5);
  EXPECT_EQ(script.steps[1].keys, std::vector<int>({Letter('A'), KEY_UP}));
  EXPECT_EQ(script.steps[2].keys, std::vector<int>({Letter('B')}));
  EXPECT_EQ(script.steps[3].kind, kit::ScriptStep::kShot);
  EXPECT_EQ(script.steps[3].from, 10);
  EXPECT_EQ(script.steps[4].kind, kit::ScriptStep::kClose);
  EXPECT_EQ(script.steps[4].from, 12);
}

TEST(HeadlessScript, EveryMalformedLineIsAnErrorNamingItsLine) {
  const std::string bad[] = {
      "0 SPACE",  "-3 SPACE",  "5-3 SPACE", "x SPACE",       "5",    "5 space", "5 SHIFT",
      "5 shot A", "5-6 shot",  "5 close 6", "99999999999 A", "3- A", "3-4-5 A", "+3 A",
      "3 A b",    "3 RETURN,", "2.5 A",     "3 close close",
  };
  for (const std::string& line : bad) {
    SCOPED_TRACE(line);
    kit::Script script = kit::ParseScript("# keys\n1 A\n" + line + "\n4 B\n", true);
    // rfind with position 0 is a starts-with test: it can only match at the start.
    EXPECT_EQ(script.error.rfind("3: ", 0), 0u) << script.error;
    EXPECT_NE(script.error.find("\"" + line + "\""), std::string::npos) << script.error;
  }
}

TEST(HeadlessScript, ShotNeedsAFramesFolder) {
  kit::Script script = kit::ParseScript("1 A\n7 shot\n", false);
  EXPECT_EQ(script.error.rfind("2: ", 0), 0u) << script.error;
  EXPECT_NE(script.error.find("KIT_FRAMES"), std::string::npos) << script.error;
  EXPECT_EQ(kit::ParseScript("1 A\n7 close\n", false).error, "");
}

// A script's key name presses the key of that name on the keyboard.
TEST(HeadlessScript, KeyNamesPressTheKeysOfTheirNames) {
  const std::map<std::string, std::string> keys = {
      {"ESC", "Escape"}, {"RETURN", "Return"}, {"SPACE", "Space"}, {"UP", "Up"},
      {"LEFT", "Left"},  {"RIGHT", "Right"},   {"DOWN", "Down"},
  };
  // Each script name must map, through its key code, to the SDL scancode that SDL gives for the
  // key's own name.
  for (const auto& [name, key] : keys)
    EXPECT_EQ(kit::ScancodeForKey(kit::ScriptKeyCode(name)), SDL_GetScancodeFromName(key.c_str()))
        << name;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    const std::string name(1, letter);
    EXPECT_EQ(kit::ScancodeForKey(kit::ScriptKeyCode(name)), SDL_GetScancodeFromName(name.c_str()))
        << name;
  }
  // Names are matched exactly: lower case, two letters, an empty name and unlisted keys all give
  // code 0.
  for (const char* unknown : {"esc", "a", "AA", "", "SHIFT"})
    EXPECT_EQ(kit::ScriptKeyCode(unknown), 0) << unknown;
}

// ---- the game binary stops on a bad script before doing anything ---------------------

TEST(HeadlessScript, GameStopsWithExitCodeTwoAndWritesNothing) {
  struct Case {
    std::string script;
    bool frames;
    std::string line;
  };
  const Case cases[] = {
      {"1 SPACE\n2 HOP\n", true, ":2:"},
      {"# start\n\n0 SPACE\n", true, ":3:"},
      {"5 shot\n", false, ":1:"},
      {"1-2 A\n3 close\n4 RETURN x\n", true, ":3:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Each case gets its own empty working folder, so any file found afterwards was written by
    // that run.
    testkit::TempDir dir;
    testkit::RunOptions options;
    options.script = c.script;
    options.wantFrames = c.frames;
    testkit::GameRun run = testkit::RunGame(dir.path(), options);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.stderrText.find("KIT_SCRIPT"), std::string::npos) << run.stderrText;
    EXPECT_NE(run.stderrText.find(c.line), std::string::npos) << run.stderrText;
    // A bad script must stop the game before it writes its event log, its save data or its
    // database.
    EXPECT_FALSE(testkit::FileExists(dir / ".kit/events.txt"));
    EXPECT_FALSE(testkit::FileExists(dir / "savedata"));
    EXPECT_FALSE(testkit::FileExists(dir / "quorvid.db"));
    if (c.frames) {
      // When a frames folder is given, no shot may have been written into it.
      EXPECT_TRUE(fs::is_empty(dir / "frames"));
    }
  }
}

TEST(HeadlessScript, ShotIntoAMissingFolderStopsBeforeTheGameStarts) {
  testkit::TempDir dir;
  testkit::RunOptions options;
  options.script = "1 SPACE\n4 shot\n";
  options.env["KIT_FRAMES"] = dir / "no-such-folder";
  testkit::GameRun run = testkit::RunGame(dir.path(), options);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.stderrText.find(":2:"), std::string::npos) << run.stderrText;
  EXPECT_FALSE(testkit::FileExists(dir / ".kit/events.txt"));
  EXPECT_FALSE(testkit::FileExists(dir / "savedata"));
}

// Settings that cannot be meant: a script that is no file or too large to be one, a clock
// start before 0 or so late that adding the run's time could overflow.
TEST(HeadlessSettings, BadOnesStopTheGameWithExitCodeTwoAndTheirName) {
  testkit::TempDir dir;
  fs::create_directory(dir / "a-folder");
  {
    // Sparse: 64 MB and one byte, nearly nothing on the disk.
    std::ofstream big(dir / "big-script");
    // Seeking to 2^26 - 1 and writing two bytes leaves a file of 2^26 + 1 bytes, one more than 64
    // MiB, while only the written bytes take disk space.
    big.seekp((64 << 20) - 1);
    big << "\n1";
  }
  // One setting per case: a folder and a device as the script, a file one byte too big, negative
  // starts, 2^62 + 1 (one past the latest start the clock test accepts), the largest signed 64-bit
  // value, and a number followed by other text.
  const std::map<std::string, std::string> cases[] = {
      {{"KIT_SCRIPT", dir / "a-folder"}},
      {{"KIT_SCRIPT", "/dev/zero"}},
      {{"KIT_SCRIPT", dir / "big-script"}},
      {{"KIT_CLOCK_START", "-1"}},
      {{"KIT_CLOCK_START", "-100"}},
      {{"KIT_CLOCK_START", "4611686018427387905"}},
      {{"KIT_CLOCK_START", "9223372036854775807"}},
      {{"KIT_CLOCK_START", "12ms"}},
  };
  for (const auto& env : cases) {
    // Each map holds one setting, so begin() gives its name, which must open the stderr message as
    // "NAME: ".
    const auto& [name, value] = *env.begin();
    SCOPED_TRACE(name + "=" + value);
    testkit::TempDir work;
    testkit::RunOptions options;
    options.env = env;
    testkit::GameRun run = testkit::RunGame(work.path(), options);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.stderrText.rfind(name + ": ", 0), 0u) << run.stderrText;
    // The only newline must be the last character, so the whole message is one line.
    EXPECT_EQ(run.stderrText.find('\n'), run.stderrText.size() - 1) << run.stderrText;
    EXPECT_FALSE(testkit::FileExists(work / ".kit/events.txt"));
    EXPECT_FALSE(testkit::FileExists(work / "savedata"));
  }
}

// A test runner stops a run with SIGTERM, a person with Ctrl-C: the game ends as it does
// when its window is closed, with exit code 0, long before the last pass.
TEST(HeadlessSettings, SigtermAndSigintEndTheGameAsAClosedWindow) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    testkit::TempDir work;
    testkit::StartedGame game = testkit::StartGame(work.path(), {});
    // The frame loop runs once its first paced block has been slept.
    for (int tries = 0; tries < 6000; ++tries) {
      const auto events = testkit::EventsSoFar(game);
      // PassOf reads the pass an event line was logged in; an empty log means the loop has not
      // started.
      if (!events.empty() && testkit::PassOf(events.back()) >= 31) break;
      usleep(10000);
    }
    // kill returns 0 once the signal has been sent to the child.
    ASSERT_EQ(kill(game.pid, sig), 0);
    testkit::GameRun run = testkit::FinishGame(game);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.stderrText, "");
    ASSERT_FALSE(run.events.empty());
    EXPECT_GE(testkit::PassOf(run.events.back()), 31);
    // Without a close the run ends at pass one million, so a last pass below 900000 shows that the
    // signal ended it.
    EXPECT_LT(testkit::PassOf(run.events.back()), 900000) << "the run went on to its end";
  }
}

TEST(HeadlessScript, FailedInitIsExitCode255WithOneLineOnStderr) {
  testkit::TempDir dir;
  testkit::RunOptions options;
  options.env["KIT_FAIL"] = "init";
  testkit::GameRun run = testkit::RunGame(dir.path(), options);
  // A failed init gives 255 with a single line on stderr, and no save data is written.
  EXPECT_EQ(run.exitCode, 255);
  ASSERT_FALSE(run.stderrText.empty());
  EXPECT_EQ(run.stderrText.find('\n'), run.stderrText.size() - 1) << run.stderrText;
  EXPECT_FALSE(testkit::FileExists(dir / "savedata"));
}

TEST(KitInit, NoDisplayMeansExitCode255WithTheReasonInOneLine) {
  // Both cases force the SDL backend onto X display :9999, the first with the x11 driver chosen
  // and the second with WAYLAND_DISPLAY emptied, and expect the window to fail to open.
  const std::map<std::string, std::string> envs[] = {
      {{"KIT_BACKEND", "sdl"}, {"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", ":9999"}},
      {{"KIT_BACKEND", "sdl"}, {"DISPLAY", ":9999"}, {"WAYLAND_DISPLAY", ""}},
  };
  for (const auto& env : envs) {
    testkit::TempDir dir;
    testkit::RunOptions options;
    options.env = env;
    testkit::GameRun run = testkit::RunGame(dir.path(), options);
    EXPECT_EQ(run.exitCode, 255) << run.stderrText;
    EXPECT_EQ(run.stderrText.rfind("cannot open the game window: ", 0), 0u) << run.stderrText;
    EXPECT_EQ(run.stderrText.find('\n'), run.stderrText.size() - 1) << run.stderrText;
    EXPECT_FALSE(testkit::FileExists(dir / "savedata"));
  }
}

// ---- the kit in a fresh process ---------------------------------------------------------
// The kit reads its settings once per process, so each case runs in a fresh copy of this
// program with its own environment. The child reports what went wrong on stderr.

class Child {
 public:
  // Records a mismatch instead of stopping, so the child runs to its end and reports every failure
  // at once; both types need an operator<<.
  template <class A, class B>
  void Eq(const A& actual, const B& expected, const std::string& what) {
    if (!(actual == expected)) {
      std::ostringstream out;
      out << what << ": got " << actual << ", expected " << expected << "\n";
      errors_ += out.str();
    }
  }
  void True(bool ok, const std::string& what) {
    if (!ok) errors_ += what + "\n";
  }
  // _Exit skips static destructors and atexit handlers, so stderr is flushed first; the exit code
  // is 0 only if no check failed, which is what RunInChild expects.
  [[noreturn]] void Finish() {
    std::fputs(errors_.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(errors_.empty() ? 0 : 1);
  }

 private:
  std::string errors_;
};

// mkdtemp replaces the XXXXXX in place, so the filled pattern is the folder's path; a failure
// gives an empty string.
std::string MakeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "kit-headless-XXXXXX").string();
  return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

void WriteText(const std::string& path, const std::string& text) {
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // kit reads it.
  std::ofstream(path) << text;
}

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs body in a child with KIT_BACKEND=headless, a script and the extra settings.
void RunInChild(const std::string& script, const std::map<std::string, std::string>& env,
                const std::function<void(Child&, const std::string& dir)>& body) {
  // The threadsafe style starts the child by running this program again, so the kit's settings are
  // read afresh from the child's environment.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const std::string dir = MakeTempDir();
        WriteText(dir + "/script.txt", script);
        setenv("KIT_BACKEND", "headless", 1);
        setenv("KIT_SCRIPT", (dir + "/script.txt").c_str(), 1);
        setenv("KIT_EVENTS", (dir + "/events.txt").c_str(), 1);
        for (const char* name : {"KIT_FRAMES", "KIT_FAIL", "KIT_CLOCK_START", "KIT_REFRESH_HZ"})
          unsetenv(name);
        for (const auto& [key, value] : env) {
          // A value of "@" becomes the child's folder and "@/x" a path inside it, since the folder
          // exists only once the child has made it.
          std::string v = value;
          if (v.rfind("@/", 0) == 0) v = dir + v.substr(1);  // "@/x": inside the child's folder
          if (v.rfind("@", 0) == 0 && v.size() == 1) v = dir;
          setenv(key.c_str(), v.c_str(), 1);
        }
        Child child;
        body(child, dir);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        child.Finish();
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(HeadlessPasses, ScriptKeysAreDownInTheirPassesOnlyAndAddUp) {
  // Keys by pass: SPACE in 2, A in 3 to 5, B and UP in 4; the second A in pass 4 repeats a held
  // key, and each step's keys add to the others.
  RunInChild("2 SPACE\n3-5 A\n4 B\n4 A UP\n7 close\n", {}, [](Child& c, const std::string&) {
    c.Eq(DxLib_Init(), 0, "init");
    const int keys[] = {KEY_SPACE, Letter('A'), Letter('B'), KEY_UP};
    // One digit per key, in the order SPACE, A, B, UP, for passes 1 to 6; pass 4 gives 0111
    // because three steps cover it.
    const char* expected[] = {"0000", "1000", "0100", "0111", "0100", "0000"};
    for (int pass = 1; pass <= 6; ++pass) {
      c.Eq(ProcessMessage(), 0, "ProcessMessage of pass " + std::to_string(pass));
      std::string down;
      for (int key : keys) down += CheckHitKey(key) ? '1' : '0';
      c.Eq(down, std::string(expected[pass - 1]), "keys in pass " + std::to_string(pass));
      c.Eq(CheckHitKey(KEY_RETURN), 0, "RETURN never pressed");
    }
    // Pass 7's close makes ProcessMessage nonzero, and every later call stays nonzero.
    c.True(ProcessMessage() != 0, "pass 7 must report the close");
    c.True(ProcessMessage() != 0, "and stay closed");
    // Eight ProcessMessage calls give pass 8, so each call counts a pass, even after the close.
    c.Eq(kit::CurrentPass(), 8, "passes counted");
  });
}

TEST(HeadlessPasses, WithoutACloseTheWindowClosesBeforePassOneMillion) {
  RunInChild("", {}, [](Child& c, const std::string&) {
    c.Eq(DxLib_Init(), 0, "init");
    int firstEnd = 0;
    // The bound of 1000001 ends the loop even if no call ever reports the close.
    for (int pass = 1; pass <= 1000001 && firstEnd == 0; ++pass)
      if (ProcessMessage() != 0) firstEnd = pass;
    // The close comes from the ProcessMessage of pass 1000000 itself, not from the one after it.
    c.Eq(firstEnd, 1000000, "the pass whose ProcessMessage ends the run");
  });
}

TEST(HeadlessPasses, SigtermOrSigintClosesTheWindowAtTheNextPass) {
  for (int sig : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(sig);
    RunInChild("", {}, [sig](Child& c, const std::string&) {
      c.Eq(DxLib_Init(), 0, "init");
      for (int pass = 1; pass <= 3; ++pass)
        c.Eq(ProcessMessage(), 0, "ProcessMessage of pass " + std::to_string(pass));
      // raise delivers the signal in this process between passes 3 and 4, so the close must appear
      // at the very next ProcessMessage.
      raise(sig);
      c.True(ProcessMessage() != 0, "pass 4 must report the close");
      c.True(ProcessMessage() != 0, "and stay closed");
    });
  }
}

// The virtual clock after flips and sleeps: KIT_CLOCK_START + floor(f * 1000 / R) + s,
// cut to 31 bits.
TEST(HeadlessClock, FollowsFlipsAndSleeps) {
  struct Case {
    std::string hz, start;  // "" = not set
    int flips;
    std::vector<unsigned long> sleeps;
    long long expected;
  };
  // With the default R of 60, 3 flips give floor(3000 / 60) = 50 rather than 3 * 16; 7 flips give
  // 116, plus 5 + 12 slept, 133; R=0 adds nothing for flips; R=144 with 1000 flips gives 6944 + 1;
  // 2147483640 + 16 masked to 31 bits is 8.
  const Case cases[] = {
      {"", "", 0, {}, 0},
      {"", "", 1, {}, 16},
      {"", "", 3, {}, 50},
      {"", "", 7, {5, 12}, 116 + 17},
      {"0", "", 9, {33, 34}, 67},
      {"75", "1000", 4, {}, 1053},
      {"144", "", 1000, {1}, 6945},
      {"", "2147483640", 1, {}, 8},
      {"0", "2147483647", 0, {1}, 0},
      {"", "0", 5, {}, 83},
      {"", "4611686018427387904", 1, {}, 16},  // 2^62, the latest start there is
  };
  for (const Case& k : cases) {
    std::map<std::string, std::string> env;
    if (!k.hz.empty()) env["KIT_REFRESH_HZ"] = k.hz;
    if (!k.start.empty()) env["KIT_CLOCK_START"] = k.start;
    SCOPED_TRACE("R=" + k.hz + " start=" + k.start + " flips=" + std::to_string(k.flips));
    RunInChild("", env, [&](Child& c, const std::string& dir) {
      c.Eq(DxLib_Init(), 0, "init");
      const long long start = k.start.empty() ? 0 : std::stoll(k.start);
      // Only the low 31 bits of the start are reported, so 2^62 starts the clock at 0.
      c.Eq(GetNowCount(), static_cast<int>(start & 0x7FFFFFFF), "clock at start");
      for (int i = 0; i < k.flips; ++i) c.Eq(ScreenFlip(), 0, "flip");
      // One ProcessMessage puts the sleeps in pass 1, so each of them is logged as "1 sleep <ms>".
      ProcessMessage();
      for (unsigned long ms : k.sleeps) Sleep(ms);
      c.Eq(GetNowCount(), static_cast<int>(k.expected), "clock");
      std::vector<std::string> sleeps;
      for (const std::string& line : Lines(dir + "/events.txt"))
        if (line.find(" sleep ") != std::string::npos) sleeps.push_back(line);
      c.Eq(sleeps.size(), k.sleeps.size(), "sleep events");
      for (size_t i = 0; i < sleeps.size() && i < k.sleeps.size(); ++i)
        c.Eq(sleeps[i], "1 sleep " + std::to_string(k.sleeps[i]), "sleep event");
    });
  }
}

TEST(HeadlessShots, ShotIsTheEndOfPassFlipAsOpaqueRgbWithTheDebugLog) {
  // KIT_FRAMES is the child's folder; the script asks for shots at passes 2 and 4.
  RunInChild("2 shot\n4 shot\n", {{"KIT_FRAMES", "@"}}, [](Child& c, const std::string& dir) {
    c.Eq(DxLib_Init(), 0, "init");
    printfDx(u"log line");
    // Indexed by pass, 1 to 4; entry 0 stays unused.
    std::vector<std::uint32_t> presented[5];
    // The flip before pass 1 and the second flip of each pass are loop tests, which the test
    // expects to leave out of the shots.
    c.Eq(ScreenFlip(), 0, "first loop test");
    for (int pass = 1; pass <= 4; ++pass) {
      ProcessMessage();
      ClearDrawScreen();
      DrawBox(10 * pass, 20, 10 * pass + 30, 60, GetColor(200, 40 * pass, 7), TRUE);
      // Keeps the picture as it stands before the pass's end flip, debug log line included, to
      // compare with the PNG.
      kit::ComposePresented(presented[pass]);
      c.Eq(ScreenFlip(), 0, "end-of-pass flip");
      DrawBox(0, 0, 720, 480, GetColor(1, 2, 3), TRUE);  // shown only by the loop test
      c.Eq(ScreenFlip(), 0, "loop test");
    }
    for (int pass = 1; pass <= 4; ++pass) {
      const std::string path = dir + "/" + std::to_string(pass) + ".png";
      const bool wanted = pass == 2 || pass == 4;
      c.Eq(fs::exists(path), wanted, "shot " + path + " exists");
      if (!wanted) continue;
      SDL_Surface* shot = IMG_Load(path.c_str());
      c.True(shot != nullptr, "readable " + path);
      if (shot == nullptr) continue;
      // The shot must be plain RGB, with no alpha channel.
      c.True(!SDL_ISPIXELFORMAT_ALPHA(shot->format->format), "no alpha channel in " + path);
      c.Eq(shot->w, 720, "width");
      c.Eq(shot->h, 480, "height");
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
      int differing = 0;
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 720; ++x) {
          const auto* row = reinterpret_cast<const std::uint32_t*>(
              static_cast<const char*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch);
          // Only the low 24 bits, the RGB of ARGB8888, are compared; any pixel of the later (1, 2,
          // 3) box would count as a difference.
          if ((row[x] & 0xFFFFFF) != (presented[pass][y * 720 + x] & 0xFFFFFF)) ++differing;
        }
      c.Eq(differing, 0, "pixels unlike the end-of-pass picture in " + path);
      SDL_FreeSurface(argb);
      SDL_FreeSurface(shot);
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir))
      files += entry.path().extension() == ".png";
    // Only the two passes with a shot may leave a PNG in the folder.
    c.Eq(files, 2, "PNG files written");
  });
}

TEST(HeadlessFail, FlipsAndClearsFailWhereAsked) {
  struct Case {
    std::string fail;
    // Each letter is one call's result: 0 for success, F for a failure.
    std::string expected;  // per step: loop test, then per pass "clear end-flip loop-test"
  };
  // Steps: loop test before pass 1, then passes 1 to 3 each as clear, end flip, loop test.
  const Case cases[] = {
      {"", "0 000 000 000"},        {"flip:1", "F 000 000 000"},
      {"flip:2", "0 00F 000 000"},  {"flip:3", "0 000 00F 000"},
      {"clear:2", "0 000 F00 000"}, {"clear:3,flip:2", "0 00F 000 F00"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.fail);
    std::map<std::string, std::string> env;
    if (!k.fail.empty()) env["KIT_FAIL"] = k.fail;
    RunInChild("", env, [&](Child& c, const std::string&) {
      c.Eq(DxLib_Init(), 0, "init");
      auto mark = [](int result) { return result == 0 ? '0' : 'F'; };
      std::string got(1, mark(ScreenFlip()));
      for (int pass = 1; pass <= 3; ++pass) {
        ProcessMessage();
        got += ' ';
        got += mark(ClearDrawScreen());
        got += mark(ScreenFlip());
        got += mark(ScreenFlip());
      }
      c.Eq(got, k.expected, "results");
    });
  }
}

TEST(HeadlessFail, InitFailsOnRequest) {
  RunInChild("", {{"KIT_FAIL", "init"}},
             [](Child& c, const std::string&) { c.Eq(DxLib_Init(), -1, "DxLib_Init"); });
}

TEST(HeadlessEvents, WindowAndTitleCallsAreLoggedWithTheirPass) {
  RunInChild("", {}, [](Child& c, const std::string& dir) {
    // Calls made before DxLib_Init are still logged, in pass 0.
    ChangeWindowMode(TRUE);
    SetMainWindowText(u"ヌルモ -ポルケリ-");
    c.Eq(DxLib_Init(), 0, "init");
    ProcessMessage();
    ProcessMessage();
    ChangeWindowMode(FALSE);
    // Any nonzero argument is logged as windowed, as 7 shows.
    ChangeWindowMode(7);
    // The title is logged in UTF-8 after its pass; the last two calls follow two ProcessMessage
    // calls, so they are logged in pass 2.
    const std::vector<std::string> expected = {"0 window windowed", "0 title ヌルモ -ポルケリ-",
                                               "2 window fullscreen", "2 window windowed"};
    const std::vector<std::string> lines = Lines(dir + "/events.txt");
    c.Eq(lines.size(), expected.size(), "event lines");
    for (size_t i = 0; i < lines.size() && i < expected.size(); ++i)
      c.Eq(lines[i], expected[i], "event line");
  });
}

}  // namespace
