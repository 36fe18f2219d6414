// The length of an MP3 file, counted from its frame headers before anything is decoded. A
// file whose header claims little can hold a great many tiny frames, so every frame is
// counted, and a file that is anything but a plain run of them is not measured at all.
#include <SDL.h>

#include <cstring>
#include <vector>

#include "kit/internal.h"

namespace kit {
namespace {

// One Layer III frame header.
struct Frame {
  int version = 0;    // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
  int rateIndex = 0;  // with the version, the sample rate
  bool mono = false;
  int rate = 0;     // samples a second
  int samples = 0;  // per channel
  int bytes = 0;    // the whole frame, header included
};

// False for anything but a Layer III frame header, free-format frames included: their
// length shows only where the next frame is found, and a decoder may look far for it.
bool ParseFrame(const unsigned char h[4], Frame& frame) {
  static const int kRates[3] = {44100, 48000, 32000};
  static const int kKilobits[2][15] = {
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},  // MPEG-1
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}};     // MPEG-2 and 2.5
  const int version = (h[1] >> 3) & 3;
  const int layer = (h[1] >> 1) & 3;
  const int bitrateIndex = h[2] >> 4;
  const int rateIndex = (h[2] >> 2) & 3;
  if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0 || version == 1 || layer != 1 || bitrateIndex == 0 ||
      bitrateIndex == 15 || rateIndex == 3)
    return false;
  const bool mpeg1 = version == 3;
  frame.version = version;
  frame.rateIndex = rateIndex;
  frame.mono = (h[3] >> 6) == 3;
  frame.rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  frame.samples = mpeg1 ? 1152 : 576;
  const int padding = (h[2] >> 1) & 1;
  frame.bytes =
      frame.samples / 8 * kKilobits[mpeg1 ? 0 : 1][bitrateIndex] * 1000 / frame.rate + padding;
  return true;
}

// Where the first frame begins: after an ID3v2 tag, or at the start of a file that the
// mixer takes for MP3 untagged, one that starts like a Layer III frame; -1 for neither.
Sint64 FirstFrame(SDL_RWops* rw) {
  unsigned char h[10];
  if (SDL_RWseek(rw, 0, RW_SEEK_SET) != 0 || SDL_RWread(rw, h, 1, sizeof h) != sizeof h) return -1;
  if (std::memcmp(h, "ID3", 3) != 0) return h[0] == 0xFF && (h[1] & 0xE6) == 0xE2 ? 0 : -1;
  // Versions 2 to 4 give the tag's size in four 7-bit bytes, and a footer when flagged;
  // a decoder might not skip a tag of any other shape, and would find frames inside it.
  if (h[3] < 2 || h[3] > 4 || h[4] == 0xFF || ((h[6] | h[7] | h[8] | h[9]) & 0x80) != 0) return -1;
  const Sint64 size = Sint64{h[6]} << 21 | Sint64{h[7]} << 14 | Sint64{h[8]} << 7 | h[9];
  return sizeof h + size + ((h[5] & 0x10) != 0 ? 10 : 0);
}

// The file read ahead in large pieces: a header every few dozen bytes would otherwise cost
// a seek of the file each.
class Reader {
 public:
  explicit Reader(SDL_RWops* rw) : rw_(rw), bytes_(1 << 16) {}
  bool Read(Sint64 at, unsigned char* out, size_t count) {
    if (at < start_ || at + static_cast<Sint64>(count) > start_ + static_cast<Sint64>(held_)) {
      if (SDL_RWseek(rw_, at, RW_SEEK_SET) != at) return false;
      start_ = at;
      held_ = SDL_RWread(rw_, bytes_.data(), 1, bytes_.size());
      if (held_ < count) return false;
    }
    std::memcpy(out, bytes_.data() + (at - start_), count);
    return true;
  }

 private:
  SDL_RWops* rw_;
  std::vector<unsigned char> bytes_;
  Sint64 start_ = 0;
  size_t held_ = 0;
};

}  // namespace

double Mp3Seconds(SDL_RWops* rw, double limit) {
  const Sint64 size = SDL_RWsize(rw);
  Sint64 at = FirstFrame(rw);
  if (at < 0 || size < 0) return -1;
  Reader reader(rw);
  Frame first, frame;
  bool any = false;
  double seconds = 0;
  // Frame after frame to the end, all of one kind (a change of rate or channels would
  // count differently once converted); a last frame may be cut short, and an ID3v1 tag
  // of 128 bytes or a few stray bytes may follow.
  while (size - at >= 4) {
    unsigned char h[4];
    if (!reader.Read(at, h, sizeof h)) return -1;
    if (any && size - at == 128 && std::memcmp(h, "TAG", 3) == 0) break;
    if (!ParseFrame(h, frame)) return -1;
    if (!any) first = frame;
    if (frame.version != first.version || frame.rateIndex != first.rateIndex ||
        frame.mono != first.mono)
      return -1;
    any = true;
    seconds += static_cast<double>(frame.samples) / frame.rate;
    if (seconds > limit) return seconds;
    at += frame.bytes;
  }
  return any ? seconds : -1;
}

}  // namespace kit
