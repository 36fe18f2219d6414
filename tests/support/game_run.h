// Runs the real game binary on the headless backend and reads back what it did:
// its exit code, its event log, its presented frames and the files it left.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

// A fresh temporary folder, removed with everything in it when this goes out of scope.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// A fresh temporary folder that is the working directory while this lives; the previous
// working directory comes back before the folder is removed.
class WorkDir {
 public:
  WorkDir();
  ~WorkDir();
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  const std::string& path() const { return dir_.path(); }
  std::string operator/(const std::string& name) const { return dir_ / name; }

 private:
  TempDir dir_;
  std::string previous_;
};

struct RunOptions {
  std::string script;                      // KIT_SCRIPT text ("" = no key at all)
  int closeAtPass = 0;                     // adds "N close" when > 0
  std::map<std::string, std::string> env;  // KIT_REFRESH_HZ, KIT_FAIL, KIT_CLOCK_START, ...
  bool linkAssets = true;                  // work dir gets Assets -> build/data/Assets
  bool realDictionary = false;             // work dir gets quorvid.db -> build/data's
  bool wantFrames = false;                 // sets KIT_FRAMES to <work dir>/frames
  // Where the script, the event log and stderr go; "" = <work dir>/.kit. A second run in
  // the same folder at the same time needs one of its own.
  std::string controlDir;
};

struct GameRun {
  int exitCode = -1;  // the process's exit status as the shell shows it (0-255)
  std::string stderrText;
  std::vector<std::string> events;  // the KIT_EVENTS lines, in order
  std::string workDir;
  std::string framesDir;
};

// Runs build/nurumo with KIT_BACKEND=headless in workDir (which must exist and is
// prepared per the options). Blocks until the game exits.
GameRun RunGame(const std::string& workDir, const RunOptions& options);

// The same run, started without waiting for it: the game's process id and where it writes.
struct StartedGame {
  int pid = 0;
  GameRun run;
  std::string eventsPath;
  std::string stderrPath;
};
StartedGame StartGame(const std::string& workDir, const RunOptions& options);
// Waits until a started game exits and reads back what it did.
GameRun FinishGame(const StartedGame& game);
// The event lines a running game has written so far.
std::vector<std::string> EventsSoFar(const StartedGame& game);

// Pass number of an event line ("123 sound-play 4 once" -> 123).
int PassOf(const std::string& eventLine);
// The text of an event line after its pass number.
std::string EventText(const std::string& eventLine);
// The event lines whose text (after the pass number) starts with prefix.
std::vector<std::string> EventsWith(const GameRun& run, const std::string& prefix);
// The handle that a "sound-load"/"graph-load" event gave for a path ending in pathSuffix,
// from the first such event at or after pass fromPass; -2 when none.
int HandleLoaded(const GameRun& run, const std::string& kind, const std::string& pathSuffix,
                 int fromPass = 0);

// A PNG read back as 0xAARRGGBB pixels.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  std::uint32_t rgb(int x, int y) const { return at(x, y) & 0xFFFFFFu; }
};
Image LoadPng(const std::string& path);
// The frame that "N shot" wrote.
Image Shot(const GameRun& run, int pass);

// A dictionary with table list(word, meaning) holding exactly these rows.
void MakeDictionary(const std::string& path,
                    const std::vector<std::pair<std::string, std::string>>& rows);

std::vector<unsigned char> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);
bool FileExists(const std::string& path);
// The 128 bytes of the default save record.
std::vector<unsigned char> DefaultSaveBytes();
// A little-endian int32 at a byte offset of a buffer.
std::int32_t Int32At(const std::vector<unsigned char>& bytes, size_t offset);

}  // namespace testkit
