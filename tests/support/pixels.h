// Colour arithmetic for pixel probes of the game's frames.
#pragma once

#include <cstdint>
#include <cstdlib>

namespace testkit {

inline int Channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFF); }

// True when every colour channel of a and b differs by at most tolerance.
inline bool Near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
  return true;
}

// The kit's blend of an opaque colour src over dst at alpha e (0-255), rounded.
inline std::uint32_t Blend(std::uint32_t dst, std::uint32_t src, int e) {
  std::uint32_t out = 0;
  for (int shift : {0, 8, 16}) {
    int v = (Channel(src, shift) * e + Channel(dst, shift) * (255 - e) + 127) / 255;
    out |= static_cast<std::uint32_t>(v) << shift;
  }
  return out;
}

}  // namespace testkit
