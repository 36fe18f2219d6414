// The software rasteriser shared by the kit's drawing, picture and text files:
// the one blend rule, the picture registry and the low-level fills and blits.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/internal.h"

namespace kit {

// Pictures larger than this on either side are refused rather than risking a huge allocation.
constexpr int kMaxPictureSide = 8192;
// And larger than this in all, since a picture costs four bytes a pixel three times over while it
// loads: 8 M pixels peak at about 100 MB and take well under a second.
constexpr std::int64_t kMaxPicturePixels = 4096 * 2048;

// The blend rule, per channel, for an effective alpha e in 0..255:
//   out = (src * e + dst * (255 - e) + 127) / 255      (integer division)
// i.e. the exact mix rounded to the nearest integer (255 is odd, so there are no ties).
// e = 255 gives src exactly, e = 0 leaves dst untouched. Combined alphas (a picture's own
// alpha or a glyph's coverage under the blend mode's alpha b) are rounded the same way
// first: e = (a * b + 127) / 255. The alpha byte of the target follows the same mix
// towards 255, so targets without an alpha channel stay opaque.
inline std::uint32_t Mix(std::uint32_t dst, std::uint32_t src, std::uint32_t e) {
  // Red/blue and alpha/green in two 16-bit lanes each; s*e + d*(255-e) <= 65025 fits a lane.
  const std::uint32_t inv = 255 - e;
  std::uint32_t rb = (src & 0x00FF00FFu) * e + (dst & 0x00FF00FFu) * inv + 0x00800080u;
  std::uint32_t ag =
      ((src >> 8) & 0x00FF00FFu) * e + ((dst >> 8) & 0x00FF00FFu) * inv + 0x00800080u;
  // (t + (t >> 8)) >> 8 with t = x + 128 equals (x + 127) / 255 for every x <= 65025.
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
  return rb | ag;
}

// The combined alpha of two alphas, rounded as above.
inline int CombineAlpha(int a, int b) {
  return (a * b + 127) / 255;
}

// ---- row spans (spans.cpp), each exactly by the rule above --------------------------
// n opaque pixels of one colour.
void FillSpan(std::uint32_t* dst, int n, std::uint32_t color);
// One opaque colour mixed in at the effective alpha e.
void MixSpanConst(std::uint32_t* dst, int n, std::uint32_t color, std::uint32_t e);
// Source pixels copied; with forceOpaque their alpha bytes become 255.
void CopySpan(std::uint32_t* dst, const std::uint32_t* src, int n, bool forceOpaque);
// Source pixels mixed in at the blend alpha, multiplied by their own alpha when asked.
void BlendSpan(std::uint32_t* dst, const std::uint32_t* src, int n, int blend, bool useSourceAlpha);
// One colour mixed in by a coverage byte per pixel, multiplied by the blend alpha.
void CoverageSpan(std::uint32_t* dst, const std::uint8_t* coverage, int n, std::uint32_t color,
                  int blend);

// The ways the span loops can run, narrowest first. Each span uses the widest that the
// processor has, unless a test chooses another to check it against the rule above.
enum class SpanPath { kScalar, kSse2, kAvx2 };
// The paths this processor can run.
std::vector<SpanPath> SpanPaths();
// Makes the spans use this path from now on; one the processor lacks is refused (false).
bool UseSpanPath(SpanPath path);

// Registers a picture and returns its new handle (1, 2, 3, ...).
int AddPicture(Picture&& picture);

// Fills x1 <= x < x2, y1 <= y < y2 (clipped to the target) with an opaque colour at alpha.
void FillRect(Picture& target, int x1, int y1, int x2, int y2, std::uint32_t color, int alpha);

// Blends a coverage bitmap (one byte a pixel, 0..255) in one colour with its top-left corner
// at (x, y), clipped to the target, at the given blend alpha.
void BlendCoverage(Picture& target, int x, int y, const std::uint8_t* coverage, int width,
                   int height, std::uint32_t color, int alpha);

}  // namespace kit
