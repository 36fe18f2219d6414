// The inner loops of the rasteriser: one row span at a time, eight pixels at once with AVX2
// where the processor has it, four with SSE2 (every x86-64), single pixels otherwise; all
// compute exactly kit::Mix's rule.
#include <algorithm>
#include <cstring>

#include "kit/raster.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
// The AVX2 loops are built on any GNU-compatible x86-64 compiler through a target attribute, and
// they run only when the processor reports AVX2 at run time.
#define KIT_SPANS_AVX2 1
#include <immintrin.h>
#endif

namespace kit {
namespace {

// The alpha byte: OR-ing it in makes a pixel opaque.
constexpr std::uint32_t kOpaque = 0xFF000000u;

#if defined(__SSE2__)
// (x + 127) / 255 for 16-bit lanes holding x <= 65025, as (t + (t >> 8)) >> 8, t = x + 128.
inline __m128i Div255(__m128i x) {
  // With x = 65025 (255 * 255): t = 65153, t >> 8 = 254, and (65153 + 254) >> 8 = 255, which
  // equals (65025 + 127) / 255; 65407 still fits a 16-bit lane.
  const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Four pixels mixed by four effective alphas, each alpha in the low 16 bits of its 32-bit lane.
inline __m128i Mix4(__m128i dst, __m128i src, __m128i e32) {
  const __m128i zero = _mm_setzero_si128();
  // Duplicating e into both 16-bit halves, then unpacking, gives each pixel's four 16-bit channel
  // lanes its own e, matching the byte-to-word unpack of src and dst below.
  const __m128i e2 = _mm_or_si128(e32, _mm_slli_epi32(e32, 16));  // e in both halves
  const __m128i eLo = _mm_unpacklo_epi32(e2, e2);                 // pixels 0, 1
  const __m128i eHi = _mm_unpackhi_epi32(e2, e2);                 // pixels 2, 3
  const __m128i k255 = _mm_set1_epi16(255);
  // Each 16-bit lane holds s*e + d*(255-e) <= 65025, so the multiplies and the add cannot wrap;
  // every result is <= 255, so the saturating pack only narrows.
  const __m128i lo = Div255(
      _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(src, zero), eLo),
                    _mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), _mm_sub_epi16(k255, eLo))));
  const __m128i hi = Div255(
      _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(src, zero), eHi),
                    _mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), _mm_sub_epi16(k255, eHi))));
  return _mm_packus_epi16(lo, hi);
}

// CombineAlpha(a, b) in each 32-bit lane (a, b <= 255).
inline __m128i Combine4(__m128i a32, __m128i b32) {
  // The upper 16 bits of each lane are zero in both inputs, so their product is 0 and Div255 keeps
  // it 0 (t = 128 gives 0), leaving a clean (a*b + 127)/255 in the low half.
  return Div255(_mm_mullo_epi16(a32, b32));
}

inline __m128i Load(const std::uint32_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void Store(std::uint32_t* p, __m128i v) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
#endif

bool HasAvx2() {
#if defined(KIT_SPANS_AVX2)
  // The run-time check runs once; later calls return the cached answer.
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

bool HasSse2() {
#if defined(__SSE2__)
  return true;
#else
  return false;
#endif
}

// The path in use: the widest the processor has, until a test chooses another.
SpanPath& Path() {
  // The path is chosen on first use; UseSpanPath writes through this reference afterwards.
  static SpanPath path = HasAvx2()   ? SpanPath::kAvx2
                         : HasSse2() ? SpanPath::kSse2
                                     : SpanPath::kScalar;
  return path;
}

[[maybe_unused]] bool UseAvx2() {
  return Path() == SpanPath::kAvx2;
}
// UseSse2 holds on the AVX2 path as well, so the SSE2 loop takes the four-pixel remainder after
// the eight-wide loop. For n = 15, AVX2 does 8, SSE2 does 4 and the scalar tail does 3.
[[maybe_unused]] bool UseSse2() {
  return Path() != SpanPath::kScalar;
}

#if defined(KIT_SPANS_AVX2)
// The same steps as above, eight pixels at once (AVX2 works within 128-bit halves, and so
// does every step here).
#define KIT_AVX2 __attribute__((target("avx2")))

KIT_AVX2 inline __m256i Div255x8(__m256i x) {
  const __m256i t = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

KIT_AVX2 inline __m256i Mix8(__m256i dst, __m256i src, __m256i e32) {
  const __m256i zero = _mm256_setzero_si256();
  // Each 128-bit half is unpacked on its own: unpacklo takes pixels 0, 1 and 4, 5 for src, dst and
  // e alike, and packus puts them back in the same per-half order.
  const __m256i e2 = _mm256_or_si256(e32, _mm256_slli_epi32(e32, 16));
  const __m256i eLo = _mm256_unpacklo_epi32(e2, e2);
  const __m256i eHi = _mm256_unpackhi_epi32(e2, e2);
  const __m256i k255 = _mm256_set1_epi16(255);
  const __m256i lo = Div255x8(_mm256_add_epi16(
      _mm256_mullo_epi16(_mm256_unpacklo_epi8(src, zero), eLo),
      _mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), _mm256_sub_epi16(k255, eLo))));
  const __m256i hi = Div255x8(_mm256_add_epi16(
      _mm256_mullo_epi16(_mm256_unpackhi_epi8(src, zero), eHi),
      _mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), _mm256_sub_epi16(k255, eHi))));
  return _mm256_packus_epi16(lo, hi);
}

KIT_AVX2 inline __m256i Load8(const std::uint32_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
KIT_AVX2 inline void Store8(std::uint32_t* p, __m256i v) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// Each returns how many leading pixels it did (a multiple of eight).
KIT_AVX2 int MixConst8(std::uint32_t* dst, int n, std::uint32_t color, std::uint32_t e) {
  const __m256i src = _mm256_set1_epi32(static_cast<int>(color));
  const __m256i e32 = _mm256_set1_epi32(static_cast<int>(e));
  int i = 0;
  // The remaining n % 8 pixels are left to the callers' narrower loops.
  for (; i + 8 <= n; i += 8) Store8(dst + i, Mix8(Load8(dst + i), src, e32));
  return i;
}

KIT_AVX2 int Blend8(std::uint32_t* dst, const std::uint32_t* src, int n, int blend,
                    bool useSourceAlpha) {
  const __m256i opaque = _mm256_set1_epi32(static_cast<int>(kOpaque));
  const __m256i b32 = _mm256_set1_epi32(blend);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i s = Load8(src + i);
    __m256i e32 = b32;
    if (useSourceAlpha) {
      const __m256i a32 = _mm256_srli_epi32(s, 24);
      // With blend 255, CombineAlpha(a, 255) = (a*255 + 127)/255 = a exactly, so the multiply is
      // skipped.
      e32 = blend == 255 ? a32 : Div255x8(_mm256_mullo_epi16(a32, b32));
      // Skipping eight pixels whose effective alphas are all 0 is the same as mixing them at e =
      // 0; the loop increment still advances i.
      if (_mm256_testz_si256(e32, e32)) continue;  // wholly transparent: untouched
    }
    // The source is forced opaque, so the target's alpha byte moves towards 255 by e, as the rule
    // requires.
    Store8(dst + i, Mix8(Load8(dst + i), _mm256_or_si256(s, opaque), e32));
  }
  return i;
}

KIT_AVX2 int Coverage8(std::uint32_t* dst, const std::uint8_t* coverage, int n, std::uint32_t color,
                       int blend) {
  const __m256i src = _mm256_set1_epi32(static_cast<int>(color));
  const __m256i b32 = _mm256_set1_epi32(blend);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    long long eight;
    // memcpy reads eight coverage bytes with no alignment demand; eight zero bytes leave the
    // target unchanged.
    std::memcpy(&eight, coverage + i, sizeof eight);
    if (eight == 0) continue;
    // The eight coverage bytes are widened to eight 32-bit lanes, one effective alpha per pixel.
    const __m256i c32 = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(eight));
    const __m256i e32 = blend == 255 ? c32 : Div255x8(_mm256_mullo_epi16(c32, b32));
    Store8(dst + i, Mix8(Load8(dst + i), src, e32));
  }
  return i;
}
#endif

}  // namespace

// Scalar always runs, so it is listed first; the list goes narrowest first.
std::vector<SpanPath> SpanPaths() {
  std::vector<SpanPath> paths = {SpanPath::kScalar};
  if (HasSse2()) paths.push_back(SpanPath::kSse2);
  if (HasAvx2()) paths.push_back(SpanPath::kAvx2);
  return paths;
}

bool UseSpanPath(SpanPath path) {
  // kScalar is always accepted.
  if ((path == SpanPath::kSse2 && !HasSse2()) || (path == SpanPath::kAvx2 && !HasAvx2()))
    return false;
  Path() = path;
  return true;
}

void FillSpan(std::uint32_t* dst, int n, std::uint32_t color) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i v = _mm_set1_epi32(static_cast<int>(color));
  // The fill has no AVX2 loop; on the AVX2 path it uses the SSE2 stores.
  if (UseSse2())
    for (; i + 4 <= n; i += 4) Store(dst + i, v);
#endif
  for (; i < n; ++i) dst[i] = color;
}

void MixSpanConst(std::uint32_t* dst, int n, std::uint32_t color, std::uint32_t e) {
  int i = 0;
#if defined(KIT_SPANS_AVX2)
  if (UseAvx2()) i = MixConst8(dst, n, color, e);
#endif
#if defined(__SSE2__)
  const __m128i src = _mm_set1_epi32(static_cast<int>(color));
  const __m128i e32 = _mm_set1_epi32(static_cast<int>(e));
  if (UseSse2())
    for (; i + 4 <= n; i += 4) Store(dst + i, Mix4(Load(dst + i), src, e32));
#endif
  for (; i < n; ++i) dst[i] = Mix(dst[i], color, e);
}

void CopySpan(std::uint32_t* dst, const std::uint32_t* src, int n, bool forceOpaque) {
  if (!forceOpaque) {
    // Without forcing, this is a plain copy of n * 4 bytes; memcpy requires that dst and src do
    // not overlap.
    std::memcpy(dst, src, static_cast<size_t>(n) * sizeof(std::uint32_t));
    return;
  }
  int i = 0;
#if defined(__SSE2__)
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
  if (UseSse2())
    for (; i + 4 <= n; i += 4) Store(dst + i, _mm_or_si128(Load(src + i), opaque));
#endif
  for (; i < n; ++i) dst[i] = src[i] | kOpaque;
}

void BlendSpan(std::uint32_t* dst, const std::uint32_t* src, int n, int blend,
               bool useSourceAlpha) {
  int i = 0;
  // b is used only by the scalar tail when source alpha is off.
  const auto b = static_cast<std::uint32_t>(blend);
#if defined(KIT_SPANS_AVX2)
  if (UseAvx2()) i = Blend8(dst, src, n, blend, useSourceAlpha);
#endif
#if defined(__SSE2__)
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(kOpaque));
  const __m128i b32 = _mm_set1_epi32(blend);
  const bool sse2 = UseSse2();
  // Testing sse2 in the loop condition skips the loop entirely on the scalar path.
  for (; sse2 && i + 4 <= n; i += 4) {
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
    // The scalar tail computes the same effective alpha per pixel as the vector loops, so the
    // paths agree pixel for pixel.
    const std::uint32_t e =
        useSourceAlpha
            ? static_cast<std::uint32_t>(CombineAlpha(static_cast<int>(src[i] >> 24), blend))
            : b;
    dst[i] = Mix(dst[i], src[i] | kOpaque, e);
  }
}

void CoverageSpan(std::uint32_t* dst, const std::uint8_t* coverage, int n, std::uint32_t color,
                  int blend) {
  int i = 0;
  // The colour's own alpha byte is ignored: coverage drawing always mixes towards an opaque
  // colour.
  color |= kOpaque;
#if defined(KIT_SPANS_AVX2)
  if (UseAvx2()) i = Coverage8(dst, coverage, n, color, blend);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i src = _mm_set1_epi32(static_cast<int>(color));
  const __m128i b32 = _mm_set1_epi32(blend);
  const bool sse2 = UseSse2();
  for (; sse2 && i + 4 <= n; i += 4) {
    std::int32_t four;
    std::memcpy(&four, coverage + i, sizeof four);
    // Four zero coverage bytes leave those pixels untouched.
    if (four == 0) continue;
    // Two unpacks against zero widen the four bytes to four 32-bit lanes.
    const __m128i c32 = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero);
    const __m128i e32 = blend == 255 ? c32 : Combine4(c32, b32);
    Store(dst + i, Mix4(Load(dst + i), src, e32));
  }
#endif
  // Whatever the wider loops left, or every pixel on the scalar path, is finished one pixel at a
  // time.
  for (; i < n; ++i)
    dst[i] = Mix(dst[i], color, static_cast<std::uint32_t>(CombineAlpha(coverage[i], blend)));
}

}  // namespace kit
