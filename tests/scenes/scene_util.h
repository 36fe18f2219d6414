// What the scene tests share: the passes at which the scenes run along the two usual roads
// into the game, key scripts, save-file fixtures, sound-event lookups and pixel checks of
// the presented frames against the supplied sheets.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/game_run.h"
#include "tests/support/pixels.h"

namespace scenes {
using testkit::Blend;
using testkit::Channel;
using testkit::EventText;
using testkit::Near;

// ---- the passes of the two roads -------------------------------------------------------
// The whole logo: pass 1 is the logo's entry frame, so pass p shows its frame p - 1; its
// frame 150 is pass 151 and the title's entry frame pass 152. A SPACE there makes pass 153
// the menu's entry frame, whose frame k is pass 153 + k; the menu reads keys from its frame 6.
constexpr int kTitleEntry = 152;
constexpr int kMenuEntry = kTitleEntry + 1;
constexpr int kMenuKeys = kMenuEntry + 6;

// The quick road: SPACE on the logo's frame 1 (pass 2) jumps to its fade-out, so its frame
// 150 is pass 47 and the title's entry frame pass 48, which already reads keys. SPACE there
// makes pass 49 the menu's entry frame; the menu reads keys from its frame 6, pass 55. SPACE
// on item 0 (or DOWN and SPACE together, item 1) makes pass 56 the size selection's entry
// frame; its first ordinary frame, pass 57, reads keys, and SPACE there enters play at 58.
constexpr int kQuickTitleEntry = 48;
constexpr int kQuickMenuKeys = 55;
constexpr int kSizeSelectEntry = 56;
constexpr int kSizeSelectFirst = 57;
constexpr int kPlayEntry = 58;

// The pass of play's frame f after its entry frame (on the quick road); keys count from
// frame 91.
inline int PlayPass(int frame) {
  return kPlayEntry + frame;
}

// The quick road from the logo to the size selection's first ordinary frame.
inline std::string ToSizeSelect(bool timed) {
  std::ostringstream out;
  out << "2 SPACE\n"
      << kQuickTitleEntry << " SPACE\n"
      << kQuickMenuKeys << (timed ? " SPACE\n" : " DOWN SPACE\n");
  return out.str();
}

// The quick road from the logo into play on a 4 x 4 board.
inline std::string ToPlay(bool timed) {
  return ToSizeSelect(timed) + std::to_string(kSizeSelectFirst) + " SPACE\n";
}

// ---- key scripts ---------------------------------------------------------------------------
// Script lines: "PASS KEYS" each, and "PASS shot" for every shot.
struct ScriptBuilder {
  std::ostringstream out;
  explicit ScriptBuilder(const std::string& start = "") { out << start; }
  ScriptBuilder& Keys(int pass, const std::string& keys) {
    out << pass << ' ' << keys << '\n';
    return *this;
  }
  ScriptBuilder& Shot(int pass) {
    out << pass << " shot\n";
    return *this;
  }
  std::string str() const { return out.str(); }
};

// A key script from (passes, "KEY KEY ...") lines, plus "N shot" for every pass in shots.
inline std::string Script(const std::vector<std::pair<std::string, std::string>>& lines,
                          const std::vector<int>& shots = {}) {
  ScriptBuilder script;
  for (const auto& [passes, keys] : lines) script.out << passes << ' ' << keys << '\n';
  for (int pass : shots) script.Shot(pass);
  return script.str();
}

// ---- save files ----------------------------------------------------------------------------
// Save slots as the file lays them out.
constexpr int kSlotWords = 6;
constexpr int kSlotCombo = 7;
constexpr int kSlotMusic = 8;
constexpr int kSlotEffects = 9;
constexpr int kSlotScreen = 10;
constexpr int kSlotUnused = 11;
inline int BestSlot(int mode, int size) {
  return 12 + 8 * mode + size;
}

// A save file: the defaults with some slots changed.
struct SaveFixture {
  std::vector<unsigned char> bytes = testkit::DefaultSaveBytes();
  SaveFixture& Set(int slot, std::int32_t value) {
    for (int i = 0; i < 4; ++i)
      bytes[static_cast<size_t>(4 * slot + i)] =
          static_cast<unsigned char>(static_cast<std::uint32_t>(value) >> (8 * i));
    return *this;
  }
  // Four bytes past the record: any write of the record leaves a file of exactly 128.
  SaveFixture& WithTail() {
    bytes.insert(bytes.end(), {'t', 'a', 'i', 'l'});
    return *this;
  }
  void WriteTo(const testkit::TempDir& dir) const { testkit::WriteBytes(dir / "savedata", bytes); }
};

inline std::int32_t SlotOf(const std::vector<unsigned char>& bytes, int slot) {
  return testkit::Int32At(bytes, static_cast<size_t>(4 * slot));
}

// ---- events and sounds ---------------------------------------------------------------------
// The event lines of one pass whose text starts with prefix.
inline std::vector<std::string> EventsIn(const testkit::GameRun& run, int pass,
                                         const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& line : run.events)
    if (testkit::PassOf(line) == pass && EventText(line).rfind(prefix, 0) == 0)
      out.push_back(EventText(line));
  return out;
}

// How often a handle was played once (an effect) within passes [first, last].
inline int EffectPlays(const testkit::GameRun& run, int handle, int first, int last) {
  const std::string text = "sound-play " + std::to_string(handle) + " once";
  int count = 0;
  for (const auto& line : run.events) {
    int pass = testkit::PassOf(line);
    if (pass >= first && pass <= last && EventText(line) == text) ++count;
  }
  return count;
}

inline bool ShotExists(const testkit::GameRun& run, int pass) {
  return testkit::FileExists(run.framesDir + "/" + std::to_string(pass) + ".png");
}

inline std::string BaseName(const std::string& path) {
  size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// One sound call of the event log, its handle named by the file loaded into it.
struct SoundCall {
  int pass;
  std::string kind;  // "play", "stop", "volume"
  std::string file;  // e.g. "10_4.wav", "11.mp3"
  std::string how;   // "once" / "loop" for plays, the volume for "volume"
};

inline std::vector<SoundCall> SoundCalls(const testkit::GameRun& run) {
  std::map<int, std::string> files;
  std::vector<SoundCall> calls;
  for (const auto& line : run.events) {
    std::istringstream in(EventText(line));
    std::string word, rest;
    int handle = 0;
    if (!(in >> word >> handle)) continue;
    in >> rest;
    if (word == "sound-load") {
      if (handle != -1) files[handle] = BaseName(rest);
      continue;
    }
    if (word.rfind("sound-", 0) != 0) continue;
    auto known = files.find(handle);
    calls.push_back({testkit::PassOf(line), word.substr(6),
                     known == files.end() ? std::string("?") : known->second, rest});
  }
  return calls;
}

// Passes of the plays (or stops) of one file, in order.
inline std::vector<int> PassesOf(const testkit::GameRun& run, const std::string& kind,
                                 const std::string& file) {
  std::vector<int> passes;
  for (const auto& call : SoundCalls(run))
    if (call.kind == kind && call.file == file) passes.push_back(call.pass);
  return passes;
}

inline int CountIn(const std::vector<int>& passes, int first, int last) {
  int n = 0;
  for (int p : passes) n += p >= first && p <= last ? 1 : 0;
  return n;
}

constexpr const char* kMove = "10_0.wav";
constexpr const char* kDecide = "10_1.wav";
constexpr const char* kTimeUp = "10_2.wav";
constexpr const char* kStart = "10_3.wav";
constexpr const char* kCount = "10_4.wav";
constexpr const char* kWordFound = "10_5.wav";
constexpr const char* kScoringDone = "10_6.wav";

// The first pass of a load of a file (sound or picture); -1 when none.
inline int LoadPass(const testkit::GameRun& run, const std::string& file, int fromPass = 0) {
  for (const auto& line : run.events) {
    std::istringstream in(EventText(line));
    std::string word, path;
    int handle = 0;
    if (!(in >> word >> handle >> path)) continue;
    if ((word == "sound-load" || word == "graph-load") && BaseName(path) == file &&
        testkit::PassOf(line) >= fromPass)
      return testkit::PassOf(line);
  }
  return -1;
}

// ---- colours of the presented frames ---------------------------------------------------
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kLightGray = 0xE0E0E0;        // the menu's background and highlight bar
constexpr std::uint32_t kGray = 0x757575;             // the board's panel and the header's rule
constexpr std::uint32_t kLightBlue = 0x81D4FA;        // the size selection's band
constexpr std::uint32_t kVeiledLightGray = 0xF6F6F6;  // light grey under the veil at 178

// ---- pixels ----------------------------------------------------------------------------------
// A sheet pixel drawn with its own alpha under a blend alpha onto dst.
inline std::uint32_t Composite(std::uint32_t dst, std::uint32_t argb, int blend) {
  const int a = static_cast<int>(argb >> 24);
  return Blend(dst, argb & 0xFFFFFF, (a * blend + 127) / 255);
}

// Row of the highlight bar under the panel's left margin (x 10), item k's band.
inline std::uint32_t BarProbe(const testkit::Image& shot, int item) {
  return shot.rgb(10, 130 + 60 * item + 30);
}

// The item whose band shows colour at x 10, or -1 when none does or more than one.
inline int HighlightedItem(const testkit::Image& shot, std::uint32_t colour = kLightGray) {
  int found = -1;
  for (int k = 0; k < 5; ++k) {
    if (!Near(BarProbe(shot, k), colour, 1)) continue;
    if (found != -1) return -1;
    found = k;
  }
  return found;
}

inline std::string AssetPath(const std::string& name) {
  return std::string(NURUMO_DATA_DIR) + "/Assets/Image/" + name;
}

// The play sheet as supplied.
inline const testkit::Image& Sheet() {
  static const testkit::Image sheet = testkit::LoadPng(AssetPath("GameMap.png"));
  return sheet;
}

// Of the sprite's fully opaque sheet pixels, how many the frame shows unchanged at
// (dx, dy); opaque is how many there are. Drawn without transparency, every pixel counts.
struct SpriteMatch {
  int opaque = 0;
  int matched = 0;
  bool Whole() const { return opaque > 0 && matched == opaque; }
};
inline SpriteMatch MatchSprite(const testkit::Image& shot, int dx, int dy, int sx, int sy, int w,
                               int h, bool transparent = true) {
  const testkit::Image& sheet = Sheet();
  SpriteMatch m;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      if (sx + x >= sheet.width || sy + y >= sheet.height) continue;
      if (dx + x < 0 || dx + x >= shot.width || dy + y < 0 || dy + y >= shot.height) continue;
      const std::uint32_t p = sheet.at(sx + x, sy + y);
      if (transparent && (p >> 24) != 0xFF) continue;
      ++m.opaque;
      if (shot.rgb(dx + x, dy + y) == (p & 0xFFFFFF)) ++m.matched;
    }
  }
  return m;
}

// Pixels of a box that are dark: black text drawn on a light ground.
inline int Ink(const testkit::Image& shot, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) {
      const std::uint32_t p = shot.rgb(x, y);
      if (Channel(p, 0) < 110 && Channel(p, 8) < 110 && Channel(p, 16) < 110) ++n;
    }
  return n;
}

// A cell shows its highlight picture in the 4-pixel ring around the letter's 42-pixel box.
inline bool CellShows(const testkit::Image& shot, int cellX, int cellY, int highlight) {
  const int sx = 130 + 50 * highlight;
  return MatchSprite(shot, cellX, cellY, sx, 0, 50, 4, false).Whole() &&
         MatchSprite(shot, cellX, cellY + 46, sx, 46, 50, 4, false).Whole() &&
         MatchSprite(shot, cellX, cellY, sx, 0, 4, 50, false).Whole() &&
         MatchSprite(shot, cellX + 46, cellY, sx + 46, 0, 4, 50, false).Whole();
}

// The board size by the grey panel's top-left corner, which moves 25 pixels a size.
inline int PanelSize(const testkit::Image& shot) {
  if (shot.rgb(167, 72) == kGray) return 6;
  if (shot.rgb(192, 97) == kGray) return 5;
  if (shot.rgb(217, 122) == kGray) return 4;
  return 0;
}

// The three timer digits drawn at (600, 13), (627, 13) and (654, 13); -1 when a place
// shows no digit sprite.
inline int TimerValue(const testkit::Image& shot) {
  int value = 0;
  for (int place = 0; place < 3; ++place) {
    int digit = -1;
    for (int d = 0; d <= 9 && digit < 0; ++d)
      if (MatchSprite(shot, 600 + 27 * place, 13, 27 * d + 1, 80, 27, 36).Whole()) digit = d;
    if (digit < 0) return -1;
    value = value * 10 + digit;
  }
  return value;
}

// The pixels of a cell (50 x 50 from its top-left corner) where something is drawn over
// its highlight picture: the letter's shape, whatever the picture's colours.
inline std::vector<bool> LetterMask(const testkit::Image& shot, int cellX, int cellY,
                                    int highlight) {
  const testkit::Image& sheet = Sheet();
  std::vector<bool> mask(50 * 50);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x)
      mask[static_cast<size_t>(y * 50 + x)] =
          shot.rgb(cellX + x, cellY + y) != (sheet.at(130 + 50 * highlight + x, y) & 0xFFFFFF);
  return mask;
}

inline int MaskCount(const std::vector<bool>& mask) {
  int n = 0;
  for (bool b : mask) n += b ? 1 : 0;
  return n;
}

// True when two letter masks are the same shape, allowing a few edge pixels whose
// anti-aliased colour happens to match the picture under it.
inline bool SameShape(const std::vector<bool>& a, const std::vector<bool>& b) {
  int both = 0, either = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    both += a[i] && b[i] ? 1 : 0;
    either += a[i] || b[i] ? 1 : 0;
  }
  return either > 0 && both * 10 >= either * 9;
}

}  // namespace scenes
