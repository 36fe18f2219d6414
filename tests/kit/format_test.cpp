// The UTF-16 printf behind DrawFormatString and printfDx.
#include "kit/format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <string>

namespace {

// Packs its arguments into the va_list that kit::FormatText takes, so each test can pass values as
// it would to printfDx; va_end runs before the text is returned.
std::u16string Format(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  std::u16string text = kit::FormatText(format, args);
  va_end(args);
  return text;
}

TEST(Format, Integers) {
  EXPECT_EQ(Format(u"%d", 0), u"0");
  EXPECT_EQ(Format(u"%d", 1230), u"1230");
  EXPECT_EQ(Format(u"%d", -45), u"-45");
  EXPECT_EQ(Format(u"%d", INT_MAX), u"2147483647");
  EXPECT_EQ(Format(u"%d", INT_MIN), u"-2147483648");
  // 4000000000 does not fit an int, so %u must read its argument as unsigned; %x gives lower-case
  // hex digits, %X upper-case ones.
  EXPECT_EQ(Format(u"%i|%u|%x|%X", 7, 4000000000u, 255, 0xABCu), u"7|4000000000|ff|ABC");
  EXPECT_EQ(Format(u"%ld %lld", -3L, 9000000000LL), u"-3 9000000000");
}

TEST(Format, WidthFlagsAndPrecision) {
  EXPECT_EQ(Format(u"[%5d]", 42), u"[   42]");
  EXPECT_EQ(Format(u"[%-5d]", 42), u"[42   ]");
  // Zero padding goes after the sign: width 5 is the '-' plus the four digits 0042.
  EXPECT_EQ(Format(u"[%05d]", -42), u"[-0042]");
  EXPECT_EQ(Format(u"[%+d]", 5), u"[+5]");
  EXPECT_EQ(Format(u"[%.3d]", 7), u"[007]");
  // The * takes the width 4 from the arguments before the value 1 is read.
  EXPECT_EQ(Format(u"[%*d]", 4, 1), u"[   1]");
  EXPECT_EQ(Format(u"[%.2s]", u"abc"), u"[ab]");
  EXPECT_EQ(Format(u"[%3s]", u"a"), u"[  a]");
}

TEST(Format, TheGamesFormats) {
  EXPECT_EQ(Format(u"%d COMBO!!", 3), u"3 COMBO!!");
  EXPECT_EQ(Format(u"%d × %d × 10 = %d", 4, 2, 80), u"4 × 2 × 10 = 80");
  EXPECT_EQ(Format(u"%s", u"ＡＢＣ　の意味"), u"ＡＢＣ　の意味");
  // %lc reads an int and writes it as a single UTF-16 unit.
  EXPECT_EQ(Format(u"%lc", static_cast<int>(u'語')), u"語");
  EXPECT_EQ(Format(u"%lc%lc", 0x41, 0xFF3A), u"AＺ");
  EXPECT_EQ(Format(u"SQLITE_PREPARE_ERROR"), u"SQLITE_PREPARE_ERROR");
}

TEST(Format, OddInputsStaySafe) {
  EXPECT_EQ(Format(u"100%%"), u"100%");
  EXPECT_EQ(Format(u"%s", static_cast<const char16_t*>(nullptr)), u"(null)");
  EXPECT_EQ(Format(u"%lc", 0xD800), std::u16string(1, char16_t(0xD800)));  // kept as the unit
  // An unknown conversion and everything after it are copied as they stand.
  EXPECT_EQ(Format(u"a%qb%d", 5), u"a%qb%d");
  EXPECT_EQ(Format(u"end%"), u"end%");
  // A null format gives an empty text rather than a crash.
  EXPECT_EQ(Format(nullptr), u"");
}

}  // namespace
