// Runs the real game binary headless in a folder of its own and reads back its exit code,
// events, frames and files; also the small fixtures the tests share (dictionaries, saves).
#include "tests/support/game_run.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <fcntl.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// The process's environment, a null-terminated array of NAME=value strings.
extern char** environ;

namespace testkit {
namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string pattern = (fs::temp_directory_path() / "nurumo-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so pattern then names the created folder.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // Errors go into ignored, so the destructor never throws.
  std::error_code ignored;
  // Folders made read-only by a test must become writable again to be removed.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // Each folder regains owner permissions when visited, before the iterator descends into it;
    // linked folders are skipped.
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path_, ignored);
}

// dir_ is declared first, so the folder exists before the old directory is recorded and left.
WorkDir::WorkDir() : previous_(fs::current_path().string()) { fs::current_path(dir_.path()); }

WorkDir::~WorkDir() {
  std::error_code ignored;
  // This body runs before dir_ is destroyed, so the folder is no longer the working directory when
  // it is removed.
  fs::current_path(previous_, ignored);
}

static std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  // A missing file gives an empty list.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

static std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

StartedGame StartGame(const std::string& workDir, const RunOptions& options) {
  StartedGame game;
  GameRun& run = game.run;
  run.workDir = workDir;
  // Links are made only when absent, so a second run in the same folder does not fail on an
  // existing link.
  if (options.linkAssets && !fs::exists(fs::path(workDir) / "Assets"))
    fs::create_directory_symlink(fs::path(NURUMO_DATA_DIR) / "Assets", fs::path(workDir) / "Assets");
  if (options.realDictionary && !fs::exists(fs::path(workDir) / "quorvid.db"))
    fs::create_symlink(fs::path(NURUMO_DATA_DIR) / "quorvid.db", fs::path(workDir) / "quorvid.db");

  const std::string control = options.controlDir.empty() ? workDir + "/.kit" : options.controlDir;
  fs::create_directories(control);
  const std::string scriptPath = control + "/script.txt";
  const std::string eventsPath = control + "/events.txt";
  const std::string stderrPath = control + "/stderr.txt";
  {
    std::ofstream script(scriptPath);
    script << options.script << "\n";
    // closeAtPass 300, for example, appends the line "300 close".
    if (options.closeAtPass > 0) script << options.closeAtPass << " close\n";
  }
  // The old log is deleted so readers see only this run's lines.
  fs::remove(eventsPath);

  std::map<std::string, std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string entry = *e;
    size_t eq = entry.find('=');
    // Inherited KIT_ variables and entries without '=' are dropped, so only the settings below
    // reach the game.
    if (eq == std::string::npos || entry.rfind("KIT_", 0) == 0) continue;
    env[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  env["KIT_BACKEND"] = "headless";
  env["KIT_SCRIPT"] = scriptPath;
  env["KIT_EVENTS"] = eventsPath;
  if (options.wantFrames) {
    run.framesDir = workDir + "/frames";
    fs::create_directories(run.framesDir);
    env["KIT_FRAMES"] = run.framesDir;
  }
  // Options come last and can override any KIT_ key set above.
  for (const auto& [key, value] : options.env) env[key] = value;

  std::vector<std::string> envStrings;
  for (const auto& [key, value] : env) envStrings.push_back(key + "=" + value);
  std::vector<char*> envp;
  // envp points into envStrings, which must outlive posix_spawn.
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);

  std::string binary = NURUMO_BINARY;
  char* argv[] = {binary.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child runs in workDir with stdin from /dev/null and stderr in a fresh stderr.txt; stdout
  // is inherited.
  posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot start " + binary);
  game.pid = pid;
  game.eventsPath = eventsPath;
  game.stderrPath = stderrPath;
  return game;
}

GameRun FinishGame(const StartedGame& game) {
  GameRun run = game.run;
  int status = 0;
  // Waiting first makes the log and stderr read below complete.
  waitpid(game.pid, &status, 0);
  // Death by a signal gives 128 plus its number, as a shell shows: SIGKILL gives 137.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.events = ReadLines(game.eventsPath);
  run.stderrText = ReadText(game.stderrPath);
  return run;
}

std::vector<std::string> EventsSoFar(const StartedGame& game) {
  // The log as it stands; the game may still add lines.
  return ReadLines(game.eventsPath);
}

GameRun RunGame(const std::string& workDir, const RunOptions& options) {
  // StartGame then FinishGame at once.
  return FinishGame(StartGame(workDir, options));
}

// atoi reads the leading digits: "123 sound-play 4 once" gives 123; a line without them gives 0.
int PassOf(const std::string& eventLine) { return std::atoi(eventLine.c_str()); }

std::string EventText(const std::string& line) {
  // Everything after the first space; no space gives an empty string.
  size_t space = line.find(' ');
  return space == std::string::npos ? std::string() : line.substr(space + 1);
}

std::vector<std::string> EventsWith(const GameRun& run, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& line : run.events)
    if (EventText(line).rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

int HandleLoaded(const GameRun& run, const std::string& kind, const std::string& pathSuffix,
                 int fromPass) {
  for (const auto& line : run.events) {
    if (PassOf(line) < fromPass) continue;
    std::istringstream in(EventText(line));
    std::string word, path;
    int handle = 0;
    // A line that does not read as word, handle, path or that names another kind is skipped; the
    // path ends at whitespace.
    if (!(in >> word >> handle >> path) || word != kind) continue;
    // "5 graph-load 3 Assets/a.png" with kind graph-load and suffix a.png gives 3.
    if (path.size() >= pathSuffix.size() &&
        path.compare(path.size() - pathSuffix.size(), pathSuffix.size(), pathSuffix) == 0)
      return handle;
  }
  return -2;
}

Image LoadPng(const std::string& path) {
  Image image;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (loaded == nullptr) throw std::runtime_error("cannot read " + path);
  // ARGB8888 makes each pixel one 32-bit 0xAARRGGBB value, whatever the file's format.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (argb == nullptr) throw std::runtime_error("cannot convert " + path);
  image.width = argb->w;
  image.height = argb->h;
  image.pixels.resize(static_cast<size_t>(argb->w) * argb->h);
  for (int y = 0; y < argb->h; ++y) {
    // Rows start every pitch bytes, which may exceed width times four, and are copied packed.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(argb->pixels) +
                                                             static_cast<size_t>(y) * argb->pitch);
    std::copy(row, row + argb->w, image.pixels.begin() + static_cast<size_t>(y) * argb->w);
  }
  SDL_FreeSurface(argb);
  return image;
}

Image Shot(const GameRun& run, int pass) {
  // Pass 40 reads <framesDir>/40.png; framesDir is set only with wantFrames.
  return LoadPng(run.framesDir + "/" + std::to_string(pass) + ".png");
}

void MakeDictionary(const std::string& path,
                    const std::vector<std::pair<std::string, std::string>>& rows) {
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
  sqlite3_exec(db, "CREATE TABLE list(word TEXT, meaning TEXT);", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO list(word, meaning) VALUES(?1, ?2);", -1, &insert, nullptr);
  for (const auto& [word, meaning] : rows) {
    // SQLITE_TRANSIENT makes SQLite copy the text; reset readies the statement for the next row.
    sqlite3_bind_text(insert, 1, word.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, meaning.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  // trunc drops any earlier contents.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) {
  std::error_code ignored;
  // symlink_status does not follow links, so a dangling link or a link to a device counts as
  // existing; an error counts as absent.
  return fs::exists(fs::symlink_status(path, ignored));
}

std::vector<unsigned char> DefaultSaveBytes() {
  // Fixed bytes at offsets 0, 32 and 36; every other byte is zero.
  std::vector<unsigned char> bytes(128, 0);
  bytes[0] = 1;
  bytes[32] = 9;
  bytes[36] = 7;
  return bytes;
}

std::int32_t Int32At(const std::vector<unsigned char>& bytes, size_t offset) {
  std::uint32_t v = 0;
  // Highest byte first: 01 02 00 00 at offset 0 gives 0x0201 = 513; at() throws when offset + 3 is
  // past the end.
  for (int i = 3; i >= 0; --i) v = (v << 8) | bytes.at(offset + i);
  return static_cast<std::int32_t>(v);
}

}  // namespace testkit
