// The rasteriser's span loops on every path this processor can run (single pixels, SSE2,
// AVX2), for runs of 1 to 33 pixels and several blend values, against the blend rule
// worked out here channel by channel. Pixels beside the span stay as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/raster.h"

namespace {

using Pixels = std::vector<std::uint32_t>;

constexpr int kLongestRun = 33;  // four AVX2 steps, a SSE2 step and a single pixel
constexpr int kGuard = 3;        // pixels on each side that no span may touch
constexpr int kBlends[] = {0, 1, 77, 128, 178, 254, 255};

const char* Name(kit::SpanPath path) {
  switch (path) {
    case kit::SpanPath::kScalar:
      return "single pixels";
    case kit::SpanPath::kSse2:
      return "SSE2";
    case kit::SpanPath::kAvx2:
      return "AVX2";
  }
  return "?";
}

// The rule, per channel (alpha included): (src * e + dst * (255 - e) + 127) / 255.
std::uint32_t RuleMix(std::uint32_t dst, std::uint32_t src, int e) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int s = static_cast<int>(src >> shift & 0xFF);
    const int d = static_cast<int>(dst >> shift & 0xFF);
    out |= static_cast<std::uint32_t>((s * e + d * (255 - e) + 127) / 255) << shift;
  }
  return out;
}

int RuleCombine(int a, int b) {
  return (a * b + 127) / 255;
}

// A small random generator, so that every run checks the same pixels.
struct Random {
  std::uint32_t state;
  std::uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state ^ (state >> 15);
  }
};

// An alpha or coverage byte for pixel i: blocks of eight are wholly 0, wholly 255 or
// mixed, so that the vector steps meet transparent, opaque and partial runs alike.
std::uint32_t Level(Random& random, int i, const std::vector<std::uint32_t>& blockKinds) {
  switch (blockKinds[static_cast<size_t>(i / 8)]) {
    case 0:
      return 0;
    case 1:
      return 255;
    default:
      return random.Next() & 0xFF;
  }
}

std::vector<std::uint32_t> BlockKinds(Random& random, int n) {
  std::vector<std::uint32_t> kinds(static_cast<size_t>(n / 8 + 1));
  for (auto& k : kinds) k = random.Next() % 3;
  return kinds;
}

Pixels Colours(Random& random, int n) {
  const std::vector<std::uint32_t> kinds = BlockKinds(random, n);
  Pixels p(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    p[static_cast<size_t>(i)] = Level(random, i, kinds) << 24 | (random.Next() & 0xFFFFFFu);
  return p;
}

std::vector<std::uint8_t> Coverage(Random& random, int n) {
  const std::vector<std::uint32_t> kinds = BlockKinds(random, n);
  std::vector<std::uint8_t> c(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    c[static_cast<size_t>(i)] = static_cast<std::uint8_t>(Level(random, i, kinds));
  return c;
}

class Spans : public ::testing::Test {
 protected:
  void TearDown() override { kit::UseSpanPath(kit::SpanPaths().back()); }

  // Runs span on a row of n pixels between guards, on each path, and compares the row with
  // the expected pixels and untouched guards.
  void Check(const std::string& what, int n, const Pixels& before, const Pixels& expected,
             const std::function<void(std::uint32_t* dst)>& span) {
    for (kit::SpanPath path : kit::SpanPaths()) {
      ASSERT_TRUE(kit::UseSpanPath(path));
      Pixels row(static_cast<size_t>(n + 2 * kGuard), 0x5A5A5A5Au);
      std::copy(before.begin(), before.end(), row.begin() + kGuard);
      span(row.data() + kGuard);
      int wrong = 0, first = -1;
      for (int i = 0; i < n + 2 * kGuard; ++i) {
        const bool inside = i >= kGuard && i < kGuard + n;
        const std::uint32_t want = inside ? expected[static_cast<size_t>(i - kGuard)] : 0x5A5A5A5Au;
        if (row[static_cast<size_t>(i)] != want && wrong++ == 0) first = i - kGuard;
      }
      EXPECT_EQ(wrong, 0) << what << ", " << n << " pixels, " << Name(path)
                          << ": first wrong pixel " << first;
    }
  }
};

TEST_F(Spans, EveryPathTheProcessorHasIsChecked) {
  const std::vector<kit::SpanPath> paths = kit::SpanPaths();
  ASSERT_FALSE(paths.empty());
  EXPECT_EQ(paths.front(), kit::SpanPath::kScalar);
#if defined(__x86_64__)
  EXPECT_NE(std::find(paths.begin(), paths.end(), kit::SpanPath::kSse2), paths.end())
      << "every x86-64 has SSE2";
  EXPECT_EQ(std::find(paths.begin(), paths.end(), kit::SpanPath::kAvx2) != paths.end(),
            __builtin_cpu_supports("avx2") != 0);
#endif
}

TEST_F(Spans, FillAndCopyPutThePixelsThemselves) {
  Random random{1};
  for (int n = 1; n <= kLongestRun; ++n) {
    const Pixels dst = Colours(random, n);
    const Pixels src = Colours(random, n);
    const std::uint32_t colour = random.Next() | 0xFF000000u;
    Check("fill", n, dst, Pixels(static_cast<size_t>(n), colour),
          [&](std::uint32_t* row) { kit::FillSpan(row, n, colour); });
    Check("copy", n, dst, src,
          [&](std::uint32_t* row) { kit::CopySpan(row, src.data(), n, false); });
    Pixels opaque = src;
    for (auto& p : opaque) p |= 0xFF000000u;
    Check("copy made opaque", n, dst, opaque,
          [&](std::uint32_t* row) { kit::CopySpan(row, src.data(), n, true); });
  }
}

TEST_F(Spans, AConstantColourMixesInByTheRule) {
  Random random{2};
  for (int n = 1; n <= kLongestRun; ++n) {
    for (int e : kBlends) {
      const Pixels dst = Colours(random, n);
      const std::uint32_t colour = random.Next() | 0xFF000000u;
      Pixels expected(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i) expected[static_cast<size_t>(i)] = RuleMix(dst[i], colour, e);
      Check("constant colour at " + std::to_string(e), n, dst, expected, [&](std::uint32_t* row) {
        kit::MixSpanConst(row, n, colour, static_cast<std::uint32_t>(e));
      });
    }
  }
}

TEST_F(Spans, PicturePixelsBlendByTheRuleWithOrWithoutTheirOwnAlpha) {
  Random random{3};
  for (int n = 1; n <= kLongestRun; ++n) {
    for (int blend : kBlends) {
      for (bool ownAlpha : {false, true}) {
        const Pixels dst = Colours(random, n);
        const Pixels src = Colours(random, n);
        Pixels expected(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
          const int e = ownAlpha ? RuleCombine(static_cast<int>(src[i] >> 24), blend) : blend;
          expected[static_cast<size_t>(i)] = RuleMix(dst[i], src[i] | 0xFF000000u, e);
        }
        Check(std::string("picture at ") + std::to_string(blend) +
                  (ownAlpha ? " with its own alpha" : " copied whole"),
              n, dst, expected,
              [&](std::uint32_t* row) { kit::BlendSpan(row, src.data(), n, blend, ownAlpha); });
      }
    }
  }
}

TEST_F(Spans, GlyphCoverageBlendsByTheRule) {
  Random random{4};
  for (int n = 1; n <= kLongestRun; ++n) {
    for (int blend : kBlends) {
      const Pixels dst = Colours(random, n);
      const std::vector<std::uint8_t> coverage = Coverage(random, n);
      const std::uint32_t colour = random.Next() & 0xFFFFFFu;  // the span makes it opaque
      Pixels expected(static_cast<size_t>(n));
      for (int i = 0; i < n; ++i)
        expected[static_cast<size_t>(i)] =
            RuleMix(dst[i], colour | 0xFF000000u, RuleCombine(coverage[i], blend));
      Check("coverage at " + std::to_string(blend), n, dst, expected,
            [&](std::uint32_t* row) { kit::CoverageSpan(row, coverage.data(), n, colour, blend); });
    }
  }
}

}  // namespace
