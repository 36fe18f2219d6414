// UTF-16 decoding for the kit's text and path conversions: one code point at a time.
#pragma once

#include <cstddef>

namespace kit {

// A code point read from UTF-16 text, and the units it took.
struct CodePoint {
  char32_t value;
  std::size_t units;  // 2 for a surrogate pair, else 1
};

inline bool IsSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}

// The code point that starts at text[i], i < length. A surrogate pair is joined; a lone
// surrogate comes back as itself, for the caller to replace or to pass over.
inline CodePoint CodePointAt(const char16_t* text, std::size_t i, std::size_t length) {
  const char32_t unit = text[i];
  if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length && text[i + 1] >= 0xDC00 &&
      text[i + 1] <= 0xDFFF)
    return {0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00), 2};
  return {unit, 1};
}

}  // namespace kit
