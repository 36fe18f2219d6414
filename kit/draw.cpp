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

struct DrawState {
  Picture front{
      kScreenWidth, kScreenHeight, false,
      std::vector<std::uint32_t>(static_cast<size_t>(kScreenWidth) * kScreenHeight, kOpaque)};
  std::vector<std::unique_ptr<Picture>> pictures;  // handle h lives at index h - 1
  int target = DX_SCREEN_FRONT;
  int alpha = 255;  // 255 = opaque (no blending)
};

DrawState& State() {
  static DrawState state;
  return state;
}

// The visible part of a w x h block drawn at (dx, dy) from (sx, sy) of a sw x sh source onto
// a tw x th target; false when nothing of it is visible.
struct Span {
  int dx, dy, sx, sy, w, h;
};
bool ClipBlit(Span& s, int sw, int sh, int tw, int th) {
  if (s.w <= 0 || s.h <= 0) return false;
  // In 64 bits, so that no argument, however far off, can overflow.
  long long dx = s.dx, dy = s.dy, sx = s.sx, sy = s.sy, w = s.w, h = s.h;
  // The source's edges: only the part of the region that lies on the sheet exists.
  if (sx < 0) {
    dx -= sx;
    w += sx;
    sx = 0;
  }
  if (sy < 0) {
    dy -= sy;
    h += sy;
    sy = 0;
  }
  w = std::min<long long>(w, sw - sx);
  h = std::min<long long>(h, sh - sy);
  // The target's edges.
  if (dx < 0) {
    sx -= dx;
    w += dx;
    dx = 0;
  }
  if (dy < 0) {
    sy -= dy;
    h += dy;
    dy = 0;
  }
  w = std::min<long long>(w, tw - dx);
  h = std::min<long long>(h, th - dy);
  if (w <= 0 || h <= 0) return false;
  s = {static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(sx),
       static_cast<int>(sy), static_cast<int>(w),  static_cast<int>(h)};
  return true;
}

// One row of a picture onto one row of the target under the blend in force.
inline void DrawRow(std::uint32_t* dst, const std::uint32_t* src, int n, bool useSourceAlpha,
                    bool targetHasAlpha, int blend) {
  if (blend == 255 && !useSourceAlpha) {
    // Copied whole; a target without alpha channel stays opaque.
    CopySpan(dst, src, n, !targetHasAlpha);
  } else {
    BlendSpan(dst, src, n, blend, useSourceAlpha);
  }
}

void Blit(Picture& target, const Picture& source, Span s, bool transparent) {
  if (!ClipBlit(s, source.width, source.height, target.width, target.height)) return;
  const int blend = State().alpha;
  // A picture without an alpha channel is opaque even when drawn with transparency.
  const bool useSourceAlpha = transparent && source.hasAlpha;
  if (blend == 0) return;
  for (int row = 0; row < s.h; ++row) {
    std::uint32_t* dst = &target.pixels[static_cast<size_t>(s.dy + row) * target.width + s.dx];
    const std::uint32_t* src =
        &source.pixels[static_cast<size_t>(s.sy + row) * source.width + s.sx];
    DrawRow(dst, src, s.w, useSourceAlpha, target.hasAlpha, blend);
  }
}

// Nearest scaling: target pixel X of a W-wide rectangle samples source column
// sx + floor((2 (X - x1) + 1) w / 2W), the source pixel under the target pixel's centre.
int Sample(int offset, int srcStart, int srcSize, int dstSize) {
  return srcStart + static_cast<int>((2LL * offset + 1) * srcSize / (2LL * dstSize));
}

}  // namespace

Picture& FrontScreen() {
  return State().front;
}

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

int BlendAlpha() {
  return State().alpha;
}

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
  FillSpan(pixels.data(), static_cast<int>(pixels.size()), kOpaque);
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
    std::uint32_t* row = &target.pixels[static_cast<size_t>(y) * target.width + x1];
    if (e == 255) {
      FillSpan(row, x2 - x1, src);
    } else {
      MixSpanConst(row, x2 - x1, src, e);
    }
  }
}

void BlendCoverage(Picture& target, int x, int y, const std::uint8_t* coverage, int width,
                   int height, std::uint32_t color, int alpha) {
  Span s{x, y, 0, 0, width, height};
  if (alpha <= 0 || !ClipBlit(s, width, height, target.width, target.height)) return;
  alpha = std::min(alpha, 255);
  for (int row = 0; row < s.h; ++row) {
    std::uint32_t* dst = &target.pixels[static_cast<size_t>(s.dy + row) * target.width + s.dx];
    const std::uint8_t* cov = coverage + static_cast<size_t>(s.sy + row) * width + s.sx;
    CoverageSpan(dst, cov, s.w, color, alpha);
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
  const long long wideW = static_cast<long long>(destX2) - destX1;
  const long long wideH = static_cast<long long>(destY2) - destY1;
  const int blend = kit::BlendAlpha();
  if (wideW <= 0 || wideH <= 0 || width <= 0 || height <= 0 || blend == 0) return 0;
  if (wideW > kit::kMaxPictureSide * 16 || wideH > kit::kMaxPictureSide * 16) return 0;
  const int dstW = static_cast<int>(wideW), dstH = static_cast<int>(wideH);

  // Visible target columns and rows; the samples are monotonic, so the ones that fall on
  // the sheet form one contiguous run of each.
  int x0 = std::max(destX1, 0), x1 = std::min(destX2, target.width);
  int y0 = std::max(destY1, 0), y1 = std::min(destY2, target.height);
  auto onSheetX = [&](int x) {
    const int u = kit::Sample(x - destX1, srcX, width, dstW);
    return u >= 0 && u < source->width;
  };
  auto onSheetY = [&](int y) {
    const int v = kit::Sample(y - destY1, srcY, height, dstH);
    return v >= 0 && v < source->height;
  };
  while (x0 < x1 && !onSheetX(x0)) ++x0;
  while (x1 > x0 && !onSheetX(x1 - 1)) --x1;
  while (y0 < y1 && !onSheetY(y0)) ++y0;
  while (y1 > y0 && !onSheetY(y1 - 1)) --y1;
  if (x0 >= x1 || y0 >= y1) return 0;

  std::vector<int> columns(static_cast<size_t>(x1 - x0));
  for (int x = x0; x < x1; ++x)
    columns[static_cast<size_t>(x - x0)] = kit::Sample(x - destX1, srcX, width, dstW);
  // Each target row gathers its samples into one contiguous run, reused while the source
  // row stays the same (every row of an enlargement is repeated).
  std::vector<std::uint32_t> gathered(columns.size());
  const bool useSourceAlpha = transparent && source->hasAlpha;
  int gatheredRow = -1;
  for (int y = y0; y < y1; ++y) {
    const int v = kit::Sample(y - destY1, srcY, height, dstH);
    if (v != gatheredRow) {
      const std::uint32_t* src = &source->pixels[static_cast<size_t>(v) * source->width];
      for (size_t i = 0; i < columns.size(); ++i) gathered[i] = src[columns[i]];
      gatheredRow = v;
    }
    std::uint32_t* dst = &target.pixels[static_cast<size_t>(y) * target.width + x0];
    kit::DrawRow(dst, gathered.data(), x1 - x0, useSourceAlpha, target.hasAlpha, blend);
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
