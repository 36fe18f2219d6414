// Text and path conversions: the game hands the kit UTF-16 text and Windows-style paths.
#include <string>

#include "kit/internal.h"
#include "kit/utf16.h"

namespace kit {

namespace {

// Encodes one code point as UTF-8 in one to four bytes chosen by its size; for example 0xE9 is
// below 0x800, so it becomes 0xC3 (0xC0 | 0xE9 >> 6) then 0xA9 (0x80 | its low six bits, 0x29).
void AppendCodePoint(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string Utf8(const char16_t* text, int length) {
  std::string out;
  if (text == nullptr) return out;
  size_t units = 0;
  // A negative length means the text runs to its first zero unit; a given length is taken as it
  // is, zeros included.
  if (length < 0) {
    while (text[units] != 0) ++units;
  } else {
    units = static_cast<size_t>(length);
  }
  // Steps by the units each decoded code point used, so no unit is read twice.
  for (size_t i = 0; i < units;) {
    const CodePoint c = CodePointAt(text, i, units);
    i += c.units;
    AppendCodePoint(out, IsSurrogate(c.value) ? 0xFFFD : c.value);  // UTF-8 has no lone one
  }
  return out;
}

std::string Utf8(const char16_t* text) {
  return Utf8(text, -1);
}

// Only backslashes change: each becomes a slash, so "Assets\Image\x.png" reads
// "Assets/Image/x.png".
std::string GamePath(const char16_t* path) {
  std::string out = Utf8(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

}  // namespace kit
