// The draw cost of a busy play frame through the kit's software framebuffer, beside the same
// draw list through SDL_Renderer's software renderer on a surface, and the ratio of the two.
// The frame: clear, white background, 36 board cells (50 x 50, copied whole), 36 letters at
// 42 px, one 406 x 96 sprite with alpha, and one banner scaled up under alpha blending.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "kit/fonts.h"
#include "kit/internal.h"
#include "kit/kit.h"

namespace {

constexpr int kSheetW = 512, kSheetH = 512;
constexpr int kBannerX = 0, kBannerY = 400, kBannerW = 406, kBannerH = 96;  // on the sheet
constexpr char16_t kLetters[] =
    u"ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺＡＢＣＤＥＦＧＨＩＪ";

// A sheet like the game's: opaque cell pictures on top, an anti-aliased sprite below (opaque
// core, soft edges, transparent surroundings).
std::vector<std::uint32_t> MakeSheetPixels() {
  std::vector<std::uint32_t> pixels(static_cast<size_t>(kSheetW) * kSheetH);
  for (int y = 0; y < kSheetH; ++y)
    for (int x = 0; x < kSheetW; ++x) {
      std::uint32_t& p = pixels[static_cast<size_t>(y) * kSheetW + x];
      if (y < 200) {
        p = 0xFF000000u | static_cast<std::uint32_t>((x * 3) & 0xFF) << 16 |
            static_cast<std::uint32_t>((y * 5) & 0xFF) << 8 | 0x60u;
      } else {
        const int dx = (x % 64) - 32, dy = (y % 48) - 24;
        const int d = dx * dx + dy * dy;
        const std::uint32_t a = d < 300 ? 255u : d < 500 ? static_cast<std::uint32_t>(500 - d) : 0u;
        p = a << 24 | 0x00E04020u;
      }
    }
  return pixels;
}

struct Cell {
  int x, y;
};
std::vector<Cell> Cells() {
  std::vector<Cell> cells;
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 6; ++col) cells.push_back({210 + 50 * col, 100 + 50 * row});
  return cells;
}

// ---- through the kit ------------------------------------------------------------------
void BM_KitFrame(benchmark::State& state) {
  const int sheet = MakeScreen(kSheetW, kSheetH, TRUE);
  kit::FindPicture(sheet)->pixels = MakeSheetPixels();
  const auto cells = Cells();
  const unsigned int white = GetColor(255, 255, 255);
  SetDrawScreen(DX_SCREEN_FRONT);
  for (auto _ : state) {
    kit::ClearFront();
    DrawBox(0, 0, 720, 480, white, TRUE);
    for (size_t i = 0; i < cells.size(); ++i)
      DrawRectGraph(cells[i].x, cells[i].y, 50 * static_cast<int>(i % 3), 0, 50, 50, sheet, FALSE);
    ChangeFont(u"ＭＳ ゴシック", -1);
    SetFontSize(42);
    ChangeFontType(DX_FONTTYPE_ANTIALIASING_8X8);
    for (size_t i = 0; i < cells.size(); ++i) {
      const char16_t letter[2] = {kLetters[i], 0};
      DrawString(cells[i].x + 4, cells[i].y + 4, letter, white);
    }
    DrawRectGraph(157, 192, kBannerX, kBannerY, kBannerW, kBannerH, sheet, TRUE);
    SetDrawBlendMode(DX_BLENDMODE_ALPHA, 128);
    DrawRectExtendGraph(0, 160, 720, 330, kBannerX, kBannerY, kBannerW, kBannerH, sheet, TRUE);
    SetDrawBlendMode(DX_BLENDMODE_NOBLEND, 0);
    benchmark::DoNotOptimize(kit::FrontScreen().pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_KitFrame)->Unit(benchmark::kMicrosecond);

// ---- through SDL_Renderer's software renderer ------------------------------------------
void BM_SdlSoftwareFrame(benchmark::State& state) {
  SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 720, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = screen ? SDL_CreateSoftwareRenderer(screen) : nullptr;
  if (!renderer || (!TTF_WasInit() && TTF_Init() != 0)) {
    state.SkipWithError("no SDL software renderer");
    return;
  }
  auto pixels = MakeSheetPixels();
  SDL_Surface* sheetSurface = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), kSheetW, kSheetH, 32, kSheetW * 4, SDL_PIXELFORMAT_ARGB8888);
  // One texture per way of drawing the sheet: copied whole, with alpha, and at alpha 128.
  SDL_Texture* cellsTex = SDL_CreateTextureFromSurface(renderer, sheetSurface);
  SDL_Texture* spriteTex = SDL_CreateTextureFromSurface(renderer, sheetSurface);
  SDL_Texture* bannerTex = SDL_CreateTextureFromSurface(renderer, sheetSurface);
  SDL_SetTextureBlendMode(cellsTex, SDL_BLENDMODE_NONE);
  SDL_SetTextureBlendMode(spriteTex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureBlendMode(bannerTex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(bannerTex, 128);
  // The same glyphs, rendered once into textures, as the kit caches them.
  const kit::FaceFile face = kit::ResolveFace("ＭＳ ゴシック");
  TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), 42, face.index);
  std::map<char16_t, SDL_Texture*> glyphs;
  for (char16_t c : std::u16string(kLetters)) {
    if (glyphs.count(c) || !font) continue;
    SDL_Surface* g = TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255});
    glyphs[c] = SDL_CreateTextureFromSurface(renderer, g);
    SDL_SetTextureBlendMode(glyphs[c], SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(g);
  }
  const auto cells = Cells();
  for (auto _ : state) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    const SDL_Rect whole{0, 0, 720, 480};
    SDL_RenderFillRect(renderer, &whole);
    for (size_t i = 0; i < cells.size(); ++i) {
      const SDL_Rect src{50 * static_cast<int>(i % 3), 0, 50, 50};
      const SDL_Rect dst{cells[i].x, cells[i].y, 50, 50};
      SDL_RenderCopy(renderer, cellsTex, &src, &dst);
    }
    for (size_t i = 0; i < cells.size(); ++i) {
      SDL_Texture* g = glyphs[kLetters[i]];
      int w = 0, h = 0;
      SDL_QueryTexture(g, nullptr, nullptr, &w, &h);
      const SDL_Rect dst{cells[i].x + 4, cells[i].y + 4, w, h};
      SDL_RenderCopy(renderer, g, nullptr, &dst);
    }
    const SDL_Rect spriteSrc{kBannerX, kBannerY, kBannerW, kBannerH};
    const SDL_Rect spriteDst{157, 192, kBannerW, kBannerH};
    SDL_RenderCopy(renderer, spriteTex, &spriteSrc, &spriteDst);
    const SDL_Rect bannerDst{0, 160, 720, 170};
    SDL_RenderCopy(renderer, bannerTex, &spriteSrc, &bannerDst);
    SDL_RenderFlush(renderer);
    benchmark::DoNotOptimize(screen->pixels);
    benchmark::ClobberMemory();
  }
  for (auto& [c, g] : glyphs) SDL_DestroyTexture(g);
  if (font) TTF_CloseFont(font);
  SDL_DestroyTexture(cellsTex);
  SDL_DestroyTexture(spriteTex);
  SDL_DestroyTexture(bannerTex);
  SDL_FreeSurface(sheetSurface);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(screen);
}
BENCHMARK(BM_SdlSoftwareFrame)->Unit(benchmark::kMicrosecond);

// Console output as usual, plus the per-frame times kept for the closing ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // One figure per benchmark: the median when repetitions ran, else the single run.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || run.run_type == Run::RT_Iteration)
        microseconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto kit = microseconds_.find("BM_KitFrame");
    const auto sdl = microseconds_.find("BM_SdlSoftwareFrame");
    if (kit != microseconds_.end() && sdl != microseconds_.end() && sdl->second > 0)
      std::printf("kit frame %.1f us, SDL software renderer %.1f us, kit/SDL = %.2f\n", kit->second,
                  sdl->second, kit->second / sdl->second);
  }

 private:
  std::map<std::string, double> microseconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
