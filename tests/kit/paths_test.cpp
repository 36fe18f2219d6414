// UTF-16 text to UTF-8, and the game's Windows-style paths to relative POSIX paths.
#include <gtest/gtest.h>

#include <string>

#include "kit/internal.h"

namespace {

TEST(Paths, Utf16BecomesUtf8) {
  struct Case {
    std::u16string text;
    std::string utf8;
  };
  const Case cases[] = {
      {u"", ""},
      {u"Assets", "Assets"},
      {u"ヌルモ -ポルケリ-", "ヌルモ -ポルケリ-"},
      {u"×é", "\xC3\x97\xC3\xA9"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},  // a surrogate pair
      {std::u16string(1, u'\xD800') + u"a",
       "\xEF\xBF\xBD"
       "a"},                                           // a lone high surrogate
      {std::u16string(1, u'\xDC00'), "\xEF\xBF\xBD"},  // a lone low surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(kit::Utf8(c.text.c_str()), c.utf8);
  EXPECT_EQ(kit::Utf8(nullptr), "");
}

TEST(Paths, LengthLimitsTheUnitsRead) {
  EXPECT_EQ(kit::Utf8(u"ABCDEF", 3), "ABC");
  EXPECT_EQ(kit::Utf8(u"ABC", 0), "");
  // A pair cut in half by the length is not read past the length.
  EXPECT_EQ(kit::Utf8(u"\U0001F600", 1), "\xEF\xBF\xBD");
}

TEST(Paths, GamePathsUseSlashesRelativeToTheWorkingDirectory) {
  EXPECT_EQ(kit::GamePath(u"Assets\\Image\\GameMap.png"), "Assets/Image/GameMap.png");
  EXPECT_EQ(kit::GamePath(u"Assets\\Music\\0.mp3"), "Assets/Music/0.mp3");
  EXPECT_EQ(kit::GamePath(u"savedata"), "savedata");
  EXPECT_EQ(kit::GamePath(u"Assets/Voice\\10_1.wav"), "Assets/Voice/10_1.wav");
}

}  // namespace
