#include "core/charset.h"

#include <gtest/gtest.h>

namespace mirevo {
namespace {

TEST(Charset, Utf8ToCodePage936) {
  EXPECT_EQ(gbk_from_utf8(""), "");
  EXPECT_EQ(gbk_from_utf8("plain ascii"), "plain ascii");
  EXPECT_EQ(gbk_from_utf8("\xE4\xB8\xAD\xE6\x96\x87"), "\xD6\xD0\xCE\xC4");
  EXPECT_EQ(gbk_from_utf8("e\xCC\x81"), "\xA8\xA6");      // composed before mapping
  EXPECT_EQ(gbk_from_utf8("\xE0\xB8\x81"), "?");          // Thai letter: not in code page 936
  EXPECT_EQ(gbk_from_utf8(std::string("ab\0cd", 5)), "ab");
  EXPECT_EQ(gbk_from_utf8("a\xFF" "b"), "a?b");           // invalid UTF-8 does not stop it
  // Text that needs no composing goes straight from UTF-8; it must come out as the rest does.
  EXPECT_EQ(gbk_from_utf8("a\xF0\x9F\x98\x80" "b"), "a?b");  // one "?" for a character past 16 bits
  EXPECT_EQ(gbk_from_utf8("a\xED\xA0\x80" "b"), "a???b");     // an encoded surrogate is three bad bytes
  EXPECT_EQ(gbk_from_utf8("a\xE4\xB8" "b"), "a?b");            // a character cut short
  EXPECT_EQ(gbk_from_utf8("a\xEF\xBF\xBD" "b"), "a?b");        // U+FFFD itself
  EXPECT_EQ(gbk_from_utf8("\xE4\xB8\xAD" "e\xCC\x81"), "\xD6\xD0\xA8\xA6");  // composing after a plain start
}

TEST(Charset, CodePage936RoundTrip) {
  const Text gbk = "http://example/\xD6\xD0\xCE\xC4.zip \x81\x7C";
  EXPECT_EQ(utf8_from_gbk(gbk), "http://example/\xE4\xB8\xAD\xE6\x96\x87.zip \xE4\xBA\x85");
  EXPECT_EQ(gbk_from_utf8(utf8_from_gbk(gbk)), gbk);
  EXPECT_EQ(gbk_from_utf16(utf16_from_gbk(gbk)), gbk);
}

}  // namespace
}  // namespace mirevo
