// The inner loops of the rasteriser: one row span at a time, four pixels at once with SSE2
// where the machine has it (every x86-64 does), computing exactly kit::Mix's rule.
#include <algorithm>
#include <cstring>

#include "kit/raster.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kit {
namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;

#if defined(__SSE2__)
// (x + 127) / 255 for 16-bit lanes holding x <= 65025, as (t + (t >> 8)) >> 8, t = x + 128.
inline __m128i Div255(__m128i x) {
  const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Four pixels mixed by four effective alphas, each alpha in the low 16 bits of its 32-bit lane.
inline __m128i Mix4(__m128i dst, __m128i src, __m128i e32) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i e2 = _mm_or_si128(e32, _mm_slli_epi32(e32, 16));  // e in both halves
  const __m128i eLo = _mm_unpacklo_epi32(e2, e2);                  // pixels 0, 1
  const __m128i eHi = _mm_unpackhi_epi32(e2, e2);                  // pixels 2, 3
  const __m128i k255 = _mm_set1_epi16(255);
  const __m128i lo = Div255(_mm_add_epi16(
      _mm_mullo_epi16(_mm_unpacklo_epi8(src, zero), eLo),
      _mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), _mm_sub_epi16(k255, eLo))));
  const __m128i hi = Div255(_mm_add_epi16(
      _mm_mullo_epi16(_mm_unpackhi_epi8(src, zero), eHi),
      _mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), _mm_sub_epi16(k255, eHi))));
  return _mm_packus_epi16(lo, hi);
}

// CombineAlpha(a, b) in each 32-bit lane (a, b <= 255).
inline __m128i Combine4(__m128i a32, __m128i b32) {
  return Div255(_mm_mullo_epi16(a32, b32));
}

inline __m128i Load(const std::uint32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store(std::uint32_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
#endif

}  // namespace

void FillSpan(std::uint32_t* dst, int n, std::uint32_t color) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(color));
  for (; i + 4 <= n; i += 4) Store(dst + i, v);
#endif
  for (; i < n; ++i) dst[i] = color;
}

void MixSpanConst(std::uint32_t* dst, int n, std::uint32_t color, std::uint32_t e) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i src = _mm_set1_epi32(static_cast<int>(color));
  const __m128i e32 = _mm_set1_epi32(static_cast<int>(e));
  for (; i + 4 <= n; i += 4) Store(dst + i, Mix4(Load(dst + i), src, e32));
#endif
  for (; i < n; ++i) dst[i] = Mix(dst[i], color, e);
}

void CopySpan(std::uint32_t* dst, const std::uint32_t* src, int n, bool forceOpaque) {
  if (!forceOpaque) {
    std::memcpy(dst, src, static_cast<size_t>(n) * sizeof(std::uint32_t));
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
  for (; i + 4 <= n; i += 4) Store(dst + i, _mm_or_si128(Load(src + i), opaque));
#endif
  for (; i < n; ++i) dst[i] = src[i] | kOpaque;
}

void BlendSpan(std::uint32_t* dst, const std::uint32_t* src, int n, int blend,
               bool useSourceAlpha) {
  int i = 0;
  const auto b = static_cast<std::uint32_t>(blend);
#if defined(__SSE2__)
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
  const __m128i b32 = _mm_set1_epi32(blend);
  for (; i + 4 <= n; i += 4) {
    const __m128i s = Load(src + i);
    __m128i e32 = b32;
    if (useSourceAlpha) {
      const __m128i a32 = _mm_srli_epi32(s, 24);
      e32 = blend == 255 ? a32 : Combine4(a32, b32);
      // Wholly transparent runs are common in sprites: leave them untouched.
      if (_mm_movemask_epi8(_mm_cmpeq_epi32(e32, _mm_setzero_si128())) == 0xFFFF) continue;
    }
    Store(dst + i, Mix4(Load(dst + i), _mm_or_si128(s, opaque), e32));
  }
#endif
  for (; i < n; ++i) {
    const std::uint32_t e =
        useSourceAlpha ? static_cast<std::uint32_t>(CombineAlpha(static_cast<int>(src[i] >> 24),
                                                                 blend))
                       : b;
    dst[i] = Mix(dst[i], src[i] | kOpaque, e);
  }
}

void CoverageSpan(std::uint32_t* dst, const std::uint8_t* coverage, int n, std::uint32_t color,
                  int blend) {
  int i = 0;
  color |= kOpaque;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i src = _mm_set1_epi32(static_cast<int>(color));
  const __m128i b32 = _mm_set1_epi32(blend);
  for (; i + 4 <= n; i += 4) {
    std::int32_t four;
    std::memcpy(&four, coverage + i, sizeof four);
    if (four == 0) continue;
    const __m128i c32 =
        _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero);
    const __m128i e32 = blend == 255 ? c32 : Combine4(c32, b32);
    Store(dst + i, Mix4(Load(dst + i), src, e32));
  }
#endif
  for (; i < n; ++i) dst[i] = Mix(dst[i], color, static_cast<std::uint32_t>(
                                                     CombineAlpha(coverage[i], blend)));
}

}  // namespace kit
