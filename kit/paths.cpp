// Text and path conversions: the game hands the kit UTF-16 text and Windows-style paths.
#include <string>

#include "kit/internal.h"

namespace kit {

namespace {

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
  for (int i = 0; length < 0 ? text[i] != 0 : i < length; ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      const bool more = length < 0 ? text[i + 1] != 0 : i + 1 < length;
      char32_t low = more ? text[i + 1] : 0;
      if (low >= 0xDC00 && low <= 0xDFFF) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      } else {
        c = 0xFFFD;  // a lone surrogate cannot be written in UTF-8
      }
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    AppendCodePoint(out, c);
  }
  return out;
}

std::string Utf8(const char16_t* text) {
  return Utf8(text, -1);
}

std::string GamePath(const char16_t* path) {
  std::string out = Utf8(path);
  for (char& c : out)
    if (c == '\\') c = '/';
  return out;
}

}  // namespace kit
