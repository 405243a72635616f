#include "core/charset.h"

#include <gtest/gtest.h>

namespace mirevo {
namespace {

TEST(Charset, Utf8ToProgramText) {
  EXPECT_EQ(gbk_from_utf8(""), "");
  EXPECT_EQ(gbk_from_utf8("plain ascii"), "plain ascii");
  EXPECT_EQ(gbk_from_utf8("\xE4\xB8\xAD\xE6\x96\x87"), "\xD6\xD0\xCE\xC4");  // 中文: the GBK bytes
  EXPECT_EQ(gbk_from_utf8("\xC3\xA9"), "\xA8\xA6");                          // é is in GBK too
  EXPECT_EQ(gbk_from_utf8(std::string("ab\0cd", 5)), "ab");
  // What GBK lacks takes four bytes instead of becoming "?".
  EXPECT_EQ(gbk_from_utf8("\xE0\xB8\x81"), "\x81\x32\xCE\x39");         // Thai ko kai
  EXPECT_EQ(gbk_from_utf8("\xED\x95\x9C"), "\x83\x36\x84\x33");         // Korean han
  EXPECT_EQ(gbk_from_utf8("a\xF0\x9F\x98\x80" "b"), "a\x94\x39\xFC\x36" "b");  // past 16 bits
  // A combining sequence stays as written: a server's file name may be decomposed.
  EXPECT_EQ(gbk_from_utf8("e\xCC\x81"), "e\x81\x30\xBC\x37");
  // Ill-formed input is no character: U+FFFD, and conversion goes on.
  const Text replacement = gbk_from_utf8("\xEF\xBF\xBD");
  EXPECT_EQ(gbk_from_utf8("a\xFF" "b"), "a" + replacement + "b");
  EXPECT_EQ(gbk_from_utf8("a\xE4\xB8" "b"), "a" + replacement + "b");
}

TEST(Charset, EveryCharacterSurvivesTheRoundTrip) {
  const std::string samples[] = {
      "http://example/\xE4\xB8\xAD\xE6\x96\x87.zip \xE4\xBA\x85",               // GBK
      "http://example/\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4.mp4",               // Korean
      "http://example/\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA.mp3",  // Thai with a vowel sign
      "ftp://x/Dvo\xC5\x99\xC3\xA1k \xE2\x82\xAC \xF0\x9F\x8E\xB5.flac",       // Czech, euro, emoji
  };
  for (const std::string& utf8 : samples) {
    EXPECT_EQ(utf8_from_gbk(gbk_from_utf8(utf8)), utf8);
    const std::u16string utf16 = utf16_from_utf8(utf8);
    EXPECT_EQ(utf16_from_gbk(gbk_from_utf16(utf16)), utf16);
  }
}

TEST(Charset, GbkTextKeepsItsBytes) {
  const Text gbk = "http://example/\xD6\xD0\xCE\xC4.zip \x81\x7C";
  EXPECT_EQ(utf8_from_gbk(gbk), "http://example/\xE4\xB8\xAD\xE6\x96\x87.zip \xE4\xBA\x85");
  EXPECT_EQ(gbk_from_utf8(utf8_from_gbk(gbk)), gbk);
  EXPECT_EQ(gbk_from_utf16(utf16_from_gbk(gbk)), gbk);
}

TEST(Charset, TellsCodePage936TextFromTheRest) {
  EXPECT_TRUE(is_code_page_936(""));
  EXPECT_TRUE(is_code_page_936("http://example/\xD6\xD0\xCE\xC4.zip"));
  EXPECT_TRUE(is_code_page_936("\x81\x7C\x83\x41"));  // second bytes that look like ASCII
  EXPECT_FALSE(is_code_page_936(gbk_from_utf8("\xED\x95\x9C")));
  EXPECT_FALSE(is_code_page_936("\xD6\xD0" + gbk_from_utf8("\xE0\xB8\x81")));
}

}  // namespace
}  // namespace mirevo
