// What the scene tests share: the passes at which the opening scenes run when nothing
// skips ahead, key scripts, save-file fixtures, sound-event counts and pixel checks.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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

// Pass 1 is the logo's entry frame, so pass p shows its frame p - 1; its frame 150 is
// pass 151 and the title's entry frame pass 152. A SPACE there makes pass 153 the menu's
// entry frame, whose frame k is pass 153 + k; the menu reads keys from its frame 6.
constexpr int kTitleEntry = 152;
constexpr int kMenuEntry = kTitleEntry + 1;
constexpr int kMenuKeys = kMenuEntry + 6;

// Save slots as the file lays them out.
constexpr int kSlotWords = 6;
constexpr int kSlotCombo = 7;
constexpr int kSlotMusic = 8;
constexpr int kSlotEffects = 9;
constexpr int kSlotScreen = 10;
constexpr int kSlotUnused = 11;
inline int BestSlot(int mode, int size) { return 12 + 8 * mode + size; }

constexpr std::uint32_t kGrey = 0xE0E0E0;     // the menu's background and highlight bar
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kVeiledGrey = 0xF6F6F6;  // grey under the white veil at alpha 178

// A key script from (pass, "KEY KEY ...") lines, plus "N shot" for every pass in shots.
inline std::string Script(const std::vector<std::pair<std::string, std::string>>& lines,
                          const std::vector<int>& shots = {}) {
  std::ostringstream out;
  for (const auto& [passes, keys] : lines) out << passes << ' ' << keys << '\n';
  for (int pass : shots) out << pass << " shot\n";
  return out.str();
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
inline int HighlightedItem(const testkit::Image& shot, std::uint32_t colour = kGrey) {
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

}  // namespace scenes
