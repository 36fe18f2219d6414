// Drawing: the 720 x 480 software front screen, off-screen pictures, boxes and sprites,
// all through the one blend rule of kit/raster.h.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "kit/kit.h"
#include "kit/raster.h"

namespace kit {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
// Off-screen pictures larger than this are refused rather than risking a huge allocation.
constexpr int kMaxPictureSide = 8192;

struct DrawState {
  Picture front{kScreenWidth, kScreenHeight, false,
                std::vector<std::uint32_t>(static_cast<size_t>(kScreenWidth) * kScreenHeight,
                                           kOpaque)};
  std::vector<std::unique_ptr<Picture>> pictures;  // handle h lives at index h - 1
  int target = DX_SCREEN_FRONT;
  int alpha = 255;  // 255 = opaque (no blending)
};

DrawState& State() {
  static DrawState state;
  return state;
}

// Per-call table of the combined alpha: e = CombineAlpha(a, blend) for every a. Without
// blending the table is the identity and is not even filled.
struct AlphaTable {
  explicit AlphaTable(int blend) : identity(blend >= 255) {
    if (!identity)
      for (int a = 0; a < 256; ++a) e[a] = static_cast<std::uint8_t>(CombineAlpha(a, blend));
  }
  std::uint32_t operator[](std::uint32_t a) const { return identity ? a : e[a]; }
  bool identity;
  std::uint8_t e[256];
};

// The visible part of a w x h block drawn at (dx, dy) from (sx, sy) of a sw x sh source onto
// a tw x th target; false when nothing of it is visible.
struct Span {
  int dx, dy, sx, sy, w, h;
};
bool ClipBlit(Span& s, int sw, int sh, int tw, int th) {
  if (s.w <= 0 || s.h <= 0) return false;
  // The source's edges: only the part of the region that lies on the sheet exists.
  if (s.sx < 0) { s.dx -= s.sx; s.w += s.sx; s.sx = 0; }
  if (s.sy < 0) { s.dy -= s.sy; s.h += s.sy; s.sy = 0; }
  s.w = std::min(s.w, sw - s.sx);
  s.h = std::min(s.h, sh - s.sy);
  // The target's edges.
  if (s.dx < 0) { s.sx -= s.dx; s.w += s.dx; s.dx = 0; }
  if (s.dy < 0) { s.sy -= s.dy; s.h += s.dy; s.dy = 0; }
  s.w = std::min(s.w, tw - s.dx);
  s.h = std::min(s.h, th - s.dy);
  return s.w > 0 && s.h > 0;
}

// One row of source pixels onto one row of target pixels at a blend alpha.
inline void BlendRow(std::uint32_t* dst, const std::uint32_t* src, int n, bool useSourceAlpha,
                     bool targetHasAlpha, int blend, const AlphaTable& table) {
  if (blend == 255 && !useSourceAlpha) {
    if (targetHasAlpha) {
      std::memcpy(dst, src, static_cast<size_t>(n) * sizeof(std::uint32_t));
    } else {
      for (int i = 0; i < n; ++i) dst[i] = src[i] | kOpaque;
    }
    return;
  }
  if (!useSourceAlpha) {
    const auto e = static_cast<std::uint32_t>(blend);
    for (int i = 0; i < n; ++i) dst[i] = Mix(dst[i], src[i] | kOpaque, e);
    return;
  }
  for (int i = 0; i < n; ++i) {
    const std::uint32_t p = src[i];
    const std::uint32_t e = table[p >> 24];
    if (e == 255) {
      dst[i] = p | kOpaque;
    } else if (e != 0) {
      dst[i] = Mix(dst[i], p | kOpaque, e);
    }
  }
}

void Blit(Picture& target, const Picture& source, Span s, bool transparent) {
  if (!ClipBlit(s, source.width, source.height, target.width, target.height)) return;
  const int blend = State().alpha;
  // A picture without an alpha channel is opaque even when drawn with transparency.
  const bool useSourceAlpha = transparent && source.hasAlpha;
  if (blend == 0) return;
  const AlphaTable table(useSourceAlpha ? blend : 255);
  for (int row = 0; row < s.h; ++row) {
    std::uint32_t* dst = &target.pixels[static_cast<size_t>(s.dy + row) * target.width + s.dx];
    const std::uint32_t* src =
        &source.pixels[static_cast<size_t>(s.sy + row) * source.width + s.sx];
    BlendRow(dst, src, s.w, useSourceAlpha, target.hasAlpha, blend, table);
  }
}

// Nearest scaling: target pixel X of a W-wide rectangle samples source column
// sx + floor((2 (X - x1) + 1) w / 2W), the source pixel under the target pixel's centre.
int Sample(int offset, int srcStart, int srcSize, int dstSize) {
  return srcStart + static_cast<int>((2LL * offset + 1) * srcSize / (2LL * dstSize));
}

}  // namespace

Picture& FrontScreen() { return State().front; }

Picture* FindPicture(int handle) {
  if (handle == DX_SCREEN_FRONT) return &State().front;
  auto& pictures = State().pictures;
  if (handle < 1 || static_cast<size_t>(handle) > pictures.size()) return nullptr;
  return pictures[static_cast<size_t>(handle) - 1].get();
}

int AddPicture(Picture&& picture) {
  auto& pictures = State().pictures;
  pictures.push_back(std::make_unique<Picture>(std::move(picture)));
  return static_cast<int>(pictures.size());
}

Picture& DrawTarget() {
  Picture* target = FindPicture(State().target);
  return target ? *target : State().front;
}

int BlendAlpha() { return State().alpha; }

void BlendPixel(std::uint32_t& dst, std::uint32_t src, int srcAlpha) {
  const int e = CombineAlpha(std::clamp(srcAlpha, 0, 255), State().alpha);
  if (e == 255) {
    dst = src | kOpaque;
  } else if (e != 0) {
    dst = Mix(dst, src | kOpaque, static_cast<std::uint32_t>(e));
  }
}

void ClearFront() {
  auto& pixels = State().front.pixels;
  std::fill(pixels.begin(), pixels.end(), kOpaque);
}

void FillRect(Picture& target, int x1, int y1, int x2, int y2, std::uint32_t color, int alpha) {
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, target.width);
  y2 = std::min(y2, target.height);
  if (x1 >= x2 || y1 >= y2 || alpha <= 0) return;
  const std::uint32_t src = color | kOpaque;
  const auto e = static_cast<std::uint32_t>(std::min(alpha, 255));
  for (int y = y1; y < y2; ++y) {
    std::uint32_t* row = &target.pixels[static_cast<size_t>(y) * target.width];
    if (e == 255) {
      std::fill(row + x1, row + x2, src);
    } else {
      for (int x = x1; x < x2; ++x) row[x] = Mix(row[x], src, e);
    }
  }
}

void BlendCoverage(Picture& target, int x, int y, const std::uint8_t* coverage, int width,
                   int height, std::uint32_t color, int alpha) {
  Span s{x, y, 0, 0, width, height};
  if (alpha <= 0 || !ClipBlit(s, width, height, target.width, target.height)) return;
  const std::uint32_t src = color | kOpaque;
  const AlphaTable table(std::min(alpha, 255));
  for (int row = 0; row < s.h; ++row) {
    std::uint32_t* dst = &target.pixels[static_cast<size_t>(s.dy + row) * target.width + s.dx];
    const std::uint8_t* cov = coverage + static_cast<size_t>(s.sy + row) * width + s.sx;
    for (int i = 0; i < s.w; ++i) {
      const std::uint32_t e = table[cov[i]];
      if (e == 255) {
        dst[i] = src;
      } else if (e != 0) {
        dst[i] = Mix(dst[i], src, e);
      }
    }
  }
}

}  // namespace kit

unsigned int GetColor(int red, int green, int blue) {
  const auto channel = [](int v) { return static_cast<unsigned int>(std::clamp(v, 0, 255)); };
  return (channel(red) << 16) | (channel(green) << 8) | channel(blue);
}

int DrawBox(int x1, int y1, int x2, int y2, unsigned int color, int fill) {
  kit::Picture& target = kit::DrawTarget();
  const int alpha = kit::BlendAlpha();
  color &= 0xFFFFFFu;
  if (fill) {
    kit::FillRect(target, x1, y1, x2, y2, color, alpha);
  } else if (x1 < x2 && y1 < y2) {
    // The one-pixel frame of the same rectangle; each pixel is drawn once.
    kit::FillRect(target, x1, y1, x2, y1 + 1, color, alpha);
    if (y2 - 1 > y1) kit::FillRect(target, x1, y2 - 1, x2, y2, color, alpha);
    kit::FillRect(target, x1, y1 + 1, x1 + 1, y2 - 1, color, alpha);
    if (x2 - 1 > x1) kit::FillRect(target, x2 - 1, y1 + 1, x2, y2 - 1, color, alpha);
  }
  return 0;
}

int DrawRectGraph(int destX, int destY, int srcX, int srcY, int width, int height, int graph,
                  int transparent) {
  const kit::Picture* source = kit::FindPicture(graph);
  if (!source) return -1;
  kit::Blit(kit::DrawTarget(), *source, {destX, destY, srcX, srcY, width, height},
            transparent != 0);
  return 0;
}

int DrawGraph(int x, int y, int graph, int transparent) {
  const kit::Picture* source = kit::FindPicture(graph);
  if (!source) return -1;
  return DrawRectGraph(x, y, 0, 0, source->width, source->height, graph, transparent);
}

int DrawRectExtendGraph(int destX1, int destY1, int destX2, int destY2, int srcX, int srcY,
                        int width, int height, int graph, int transparent) {
  const kit::Picture* source = kit::FindPicture(graph);
  if (!source) return -1;
  kit::Picture& target = kit::DrawTarget();
  const int dstW = destX2 - destX1;
  const int dstH = destY2 - destY1;
  const int blend = kit::BlendAlpha();
  if (dstW <= 0 || dstH <= 0 || width <= 0 || height <= 0 || blend == 0) return 0;

  // The source column of every visible target column; -1 where the sample is off the sheet.
  const int x0 = std::max(destX1, 0);
  const int x1 = std::min(destX2, target.width);
  const int y0 = std::max(destY1, 0);
  const int y1 = std::min(destY2, target.height);
  if (x0 >= x1 || y0 >= y1) return 0;
  std::vector<int> columns(static_cast<size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x) {
    const int u = kit::Sample(x - destX1, srcX, width, dstW);
    columns[static_cast<size_t>(x - x0)] = (u >= 0 && u < source->width) ? u : -1;
  }
  const bool useSourceAlpha = transparent && source->hasAlpha;
  const kit::AlphaTable table(useSourceAlpha ? blend : 255);
  const std::uint32_t fixed = static_cast<std::uint32_t>(blend);
  for (int y = y0; y < y1; ++y) {
    const int v = kit::Sample(y - destY1, srcY, height, dstH);
    if (v < 0 || v >= source->height) continue;
    const std::uint32_t* src = &source->pixels[static_cast<size_t>(v) * source->width];
    std::uint32_t* dst = &target.pixels[static_cast<size_t>(y) * target.width];
    for (int x = x0; x < x1; ++x) {
      const int u = columns[static_cast<size_t>(x - x0)];
      if (u < 0) continue;
      const std::uint32_t p = src[u];
      const std::uint32_t e = useSourceAlpha ? table[p >> 24] : fixed;
      if (e == 255) {
        dst[x] = (useSourceAlpha || !target.hasAlpha) ? (p | kit::kOpaque) : p;
      } else if (e != 0) {
        dst[x] = kit::Mix(dst[x], p | kit::kOpaque, e);
      }
    }
  }
  return 0;
}

int SetDrawBlendMode(int mode, int param) {
  auto& state = kit::State();
  if (mode == DX_BLENDMODE_NOBLEND) {
    state.alpha = 255;
  } else if (mode == DX_BLENDMODE_ALPHA) {
    state.alpha = std::clamp(param, 0, 255);
  } else {
    return -1;  // other blend modes are not offered by this kit
  }
  return 0;
}

int MakeScreen(int width, int height, int useAlpha) {
  if (width <= 0 || height <= 0 || width > kit::kMaxPictureSide || height > kit::kMaxPictureSide)
    return -1;
  kit::Picture picture;
  picture.width = width;
  picture.height = height;
  picture.hasAlpha = useAlpha != 0;
  // A screen with alpha starts fully transparent, one without it opaque black.
  picture.pixels.assign(static_cast<size_t>(width) * height, useAlpha ? 0u : kit::kOpaque);
  return kit::AddPicture(std::move(picture));
}

int SetDrawScreen(int screen) {
  if (!kit::FindPicture(screen)) return -1;
  kit::State().target = screen;
  return 0;
}
