// Fonts for the kit's text: faces found through fontconfig, opened with SDL_ttf, and their
// glyphs rendered once (anti-aliased) and kept as coverage bitmaps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "kit/utf16.h"

struct _TTF_Font;

namespace kit {

struct Glyph {
  int left = 0;   // ink box relative to the pen position ...
  int top = 0;    // ... and to the top of the line
  int width = 0;  // ink box size; 0 for blank glyphs
  int height = 0;
  int advance = 0;                     // how far the pen moves
  std::vector<std::uint8_t> coverage;  // width * height bytes, 0..255
};

class Font {
 public:
  Font(_TTF_Font* font);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  // The glyph of a code point, rendered on first use.
  const Glyph& GlyphOf(char32_t codePoint);
  bool HasGlyph(char32_t codePoint) const;
  int LineHeight() const { return lineHeight_; }

 private:
  _TTF_Font* font_;
  int lineHeight_;
  std::unordered_map<char32_t, Glyph> glyphs_;
};

// The characters every face must hold from now on (SetFontCoverage); faces matched before
// are matched again.
void RequireCharacters(const std::vector<char32_t>& characters);

// The font file that fontconfig chooses for a face name, asking for Japanese coverage (so
// "ＭＳ ゴシック" finds a Japanese Gothic face such as IPAGothic rather than a Latin one),
// and for the required characters where the first match lacks one. Empty when fontconfig
// offers nothing.
struct FaceFile {
  std::string path;
  int index = 0;
  std::string family;  // the family of the match, for diagnostics and tests
};
FaceFile ResolveFace(const std::string& faceUtf8);

// The font of a face at a pixel size, opened once and kept; nullptr when it cannot be opened.
Font* OpenFont(const std::string& faceUtf8, int size);

// Closes every font (at shutdown).
void CloseFonts();

// The code points of UTF-16 text. Surrogate pairs are joined; lone surrogates and control
// characters yield nothing, so text cut unit by unit never draws garbage.
template <typename Fn>
void ForEachCodePoint(const char16_t* text, size_t length, Fn&& fn) {
  for (size_t i = 0; i < length;) {
    const CodePoint c = CodePointAt(text, i, length);
    i += c.units;
    if (IsSurrogate(c.value) || c.value < 0x20 || c.value == 0x7F) continue;
    fn(c.value);
  }
}

}  // namespace kit
