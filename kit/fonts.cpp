// Face lookup through fontconfig, fonts through SDL_ttf, and the glyph cache.
#include "kit/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace kit {
namespace {

// The characters every face must hold, as the game gave them; empty: any face will do.
std::vector<char32_t>& Required() {
  static std::vector<char32_t> required;
  return required;
}

bool CoversRequired(FcPattern* font) {
  FcCharSet* chars = nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch) return false;
  for (char32_t c : Required())
    if (!FcCharSetHasChar(chars, c)) return false;
  return true;
}

// One fontconfig match for the face, with lang=ja and optionally the characters required.
FcPattern* Match(const std::string& face, bool requireCharacters) {
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return nullptr;
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  if (requireCharacters) {
    FcCharSet* chars = FcCharSetCreate();
    for (char32_t c : Required()) FcCharSetAddChar(chars, c);
    FcPatternAddCharSet(pattern, FC_CHARSET, chars);
    FcCharSetDestroy(chars);
  }
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* font = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  return font;
}

struct FontKey {
  std::string path;
  int index;
  int size;
  bool operator<(const FontKey& o) const {
    return std::tie(path, index, size) < std::tie(o.path, o.index, o.size);
  }
};

std::map<std::string, FaceFile>& Faces() {
  static std::map<std::string, FaceFile> faces;
  return faces;
}
std::map<FontKey, std::unique_ptr<Font>>& Fonts() {
  static std::map<FontKey, std::unique_ptr<Font>> fonts;
  return fonts;
}

// Text in a face without a font is not drawn; the player should be told why, once a face.
void ReportMissingFont(const std::string& face, const std::string& why) {
  static std::set<std::string> reported;
  if (!reported.insert(face).second) return;
  std::fprintf(stderr, "no font for \"%s\": %s; its text is not drawn\n", face.c_str(),
               why.c_str());
  std::fflush(stderr);
}

}  // namespace

void RequireCharacters(const std::vector<char32_t>& characters) {
  Required() = characters;
  Faces().clear();  // a face matched before may not hold them
}

FaceFile ResolveFace(const std::string& faceUtf8) {
  auto& faces = Faces();
  if (auto found = faces.find(faceUtf8); found != faces.end()) return found->second;
  FaceFile face;
  if (FcInit()) {
    FcPattern* font = Match(faceUtf8, false);
    if (font && !Required().empty() && !CoversRequired(font)) {
      FcPatternDestroy(font);
      font = Match(faceUtf8, true);
    }
    if (font) {
      FcChar8* file = nullptr;
      FcChar8* family = nullptr;
      int index = 0;
      if (FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch) {
        face.path = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(font, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
        if (FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch)
          face.family = reinterpret_cast<const char*>(family);
      }
      FcPatternDestroy(font);
    }
  }
  faces.emplace(faceUtf8, face);
  return face;
}

Font* OpenFont(const std::string& faceUtf8, int size) {
  const FaceFile face = ResolveFace(faceUtf8);
  if (face.path.empty()) {
    ReportMissingFont(faceUtf8, "fontconfig finds no font file");
    return nullptr;
  }
  size = std::clamp(size, 1, 512);
  FontKey key{face.path, face.index, size};
  auto& fonts = Fonts();
  if (auto found = fonts.find(key); found != fonts.end()) return found->second.get();
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  TTF_Font* opened = TTF_OpenFontIndex(face.path.c_str(), size, face.index);
  if (!opened) {
    ReportMissingFont(faceUtf8, "cannot open " + face.path + ": " + TTF_GetError());
    fonts.emplace(key, nullptr);  // do not retry the same failure every frame
    return nullptr;
  }
  auto [it, inserted] = fonts.emplace(key, std::make_unique<Font>(opened));
  return it->second.get();
}

void CloseFonts() {
  Fonts().clear();
  if (TTF_WasInit()) TTF_Quit();
  // fontconfig keeps allocations until FcFini; no pattern of ours outlives this point.
  Faces().clear();
  FcFini();
}

Font::Font(TTF_Font* font) : font_(font), lineHeight_(TTF_FontHeight(font)) {
  // Glyphs are placed one by one from their advances, so widths and drawing agree.
  TTF_SetFontKerning(font_, 0);
}

Font::~Font() {
  TTF_CloseFont(font_);
}

bool Font::HasGlyph(char32_t codePoint) const {
  return TTF_GlyphIsProvided32(font_, static_cast<Uint32>(codePoint)) != 0;
}

const Glyph& Font::GlyphOf(char32_t codePoint) {
  if (auto found = glyphs_.find(codePoint); found != glyphs_.end()) return found->second;
  Glyph glyph;
  const auto ch = static_cast<Uint32>(codePoint);
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics32(font_, ch, &minX, &maxX, &minY, &maxY, &advance) == 0)
    glyph.advance = advance;
  // SDL_ttf lays a lone glyph out as it would in a line: the pen at the surface's left edge
  // (or further right when the glyph reaches left of the pen), the line's top at its top.
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font_, ch, SDL_Color{255, 255, 255, 255});
  SDL_Surface* surface = nullptr;
  if (rendered) {
    surface = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                  ? rendered
                  : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  }
  if (surface) {
    SDL_LockSurface(surface);
    auto alphaAt = [surface](int x, int y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                        static_cast<size_t>(y) * surface->pitch);
      return static_cast<std::uint8_t>(row[x] >> 24);
    };
    // Keep only the ink box, so that blank margins cost nothing when drawing.
    int x0 = surface->w, y0 = surface->h, x1 = -1, y1 = -1;
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x)
        if (alphaAt(x, y)) {
          x0 = std::min(x0, x);
          x1 = std::max(x1, x);
          y0 = std::min(y0, y);
          y1 = std::max(y1, y);
        }
    if (x1 >= x0) {
      glyph.left = std::min(minX, 0) + x0;
      glyph.top = y0;
      glyph.width = x1 - x0 + 1;
      glyph.height = y1 - y0 + 1;
      glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
      for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
          glyph.coverage[static_cast<size_t>(y) * glyph.width + x] = alphaAt(x0 + x, y0 + y);
    }
    SDL_UnlockSurface(surface);
    if (surface != rendered) SDL_FreeSurface(surface);
  }
  if (rendered) SDL_FreeSurface(rendered);
  return glyphs_.emplace(codePoint, std::move(glyph)).first->second;
}

}  // namespace kit
