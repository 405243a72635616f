#include "core/charset.h"

#include <gtest/gtest.h>
#include <unicode/ucnv.h>

#include <string>

namespace mirevo {
namespace {

TEST(Charset, Utf8ToProgramText) {
  EXPECT_EQ(gb18030_from_utf8(""), "");
  EXPECT_EQ(gb18030_from_utf8("plain ascii"), "plain ascii");
  EXPECT_EQ(gb18030_from_utf8("\xE4\xB8\xAD\xE6\x96\x87"), "\xD6\xD0\xCE\xC4");  // 中文: the GBK bytes
  EXPECT_EQ(gb18030_from_utf8("\xC3\xA9"), "\xA8\xA6");                          // é is in GBK too
  EXPECT_EQ(gb18030_from_utf8(Utf8View(std::string("ab\0cd", 5))), "ab");
  // What GBK lacks takes four bytes instead of becoming "?".
  EXPECT_EQ(gb18030_from_utf8("\xE0\xB8\x81"), "\x81\x32\xCE\x39");  // Thai ko kai
  EXPECT_EQ(gb18030_from_utf8("\xED\x95\x9C"), "\x83\x36\x84\x33");  // Korean han
  EXPECT_EQ(gb18030_from_utf8("a\xF0\x9F\x98\x80"
                              "b"),
            "a\x94\x39\xFC\x36"
            "b");  // past 16 bits
  // A combining sequence stays as written: a server's file name may be decomposed.
  EXPECT_EQ(gb18030_from_utf8("e\xCC\x81"), "e\x81\x30\xBC\x37");
  // Ill-formed input is no character: U+FFFD, and conversion goes on.
  const Text replacement = gb18030_from_utf8("\xEF\xBF\xBD");
  EXPECT_EQ(gb18030_from_utf8("a\xFF"
                              "b"),
            "a" + replacement + "b");
  EXPECT_EQ(gb18030_from_utf8("a\xE4\xB8"
                              "b"),
            "a" + replacement + "b");
}

TEST(Charset, EveryCharacterSurvivesTheRoundTrip) {
  const std::string samples[] = {
      "http://example/\xE4\xB8\xAD\xE6\x96\x87.zip \xE4\xBA\x85",             // GBK
      "http://example/\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4.mp4",              // Korean
      "http://example/\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA.mp3",  // Thai with a vowel sign
      "ftp://x/Dvo\xC5\x99\xC3\xA1k \xE2\x82\xAC \xF0\x9F\x8E\xB5.flac",      // Czech, euro, emoji
  };
  for (const std::string& utf8 : samples) {
    const Text program_text = gb18030_from_utf8(Utf8View(utf8));
    EXPECT_EQ(utf8_from_gb18030(program_text).bytes(), utf8);
    const std::u16string utf16 = utf16_from_gb18030(program_text);
    EXPECT_EQ(gb18030_from_utf16(utf16), program_text);
  }
}

TEST(Charset, GbkTextKeepsItsBytes) {
  const Text gbk = "http://example/\xD6\xD0\xCE\xC4.zip \x81\x7C";
  EXPECT_EQ(utf8_from_gb18030(gbk).bytes(), "http://example/\xE4\xB8\xAD\xE6\x96\x87.zip \xE4\xBA\x85");
  EXPECT_EQ(gb18030_from_utf8(utf8_from_gb18030(gbk)), gbk);
  EXPECT_EQ(gb18030_from_utf16(utf16_from_gb18030(gbk)), gbk);
}

// ICU's own reading of the bytes, through its one-shot call.
std::string icu_utf8_from_gb18030(const std::string& bytes) {
  std::string out(bytes.size() * 4 + 8, '\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t size = ucnv_convert("UTF-8", "gb18030", out.data(), static_cast<int32_t>(out.size()),
                                    bytes.data(), static_cast<int32_t>(bytes.size()), &status);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  out.resize(static_cast<std::size_t>(size));
  return out;
}

TEST(Charset, EveryByteAfterAHighByteReadsAsIcuReadsIt) {
  // Valid pairs, pairs with no mapping, a second byte that is no second byte,
  // four-byte forms and a lead byte at the end, each between ASCII.
  for (int lead = 0x80; lead <= 0xFF; ++lead) {
    for (int second = 0; second <= 0xFF; ++second) {
      const std::string text = {'a', static_cast<char>(lead), static_cast<char>(second), 'b'};
      ASSERT_EQ(utf8_from_gb18030(text).bytes(), icu_utf8_from_gb18030(text))
          << std::hex << lead << ' ' << second;
    }
    const std::string at_end = {'a', static_cast<char>(lead)};
    ASSERT_EQ(utf8_from_gb18030(at_end).bytes(), icu_utf8_from_gb18030(at_end)) << std::hex << lead;
  }
}

TEST(Charset, LongTextsReadAsIcuReadsThem) {
  const std::string pair = "\xD6\xD0";
  const std::string four_bytes = "\x81\x32\xCE\x39";
  const std::string texts[] = {
      std::string(4095, 'x') + pair + "tail",         // a pair across a step of the conversion
      std::string(4096, 'x') + pair,                  // a pair just after one
      std::string(5000, 'x') + four_bytes + pair,     // the converter takes over late
      pair + "\xFF" + std::string(9000, 'y') + pair,  // and early, for a long rest
      [&] {
        std::string mixed;
        for (int i = 0; i < 3000; ++i) mixed += "ab" + pair;
        return mixed;
      }(),
  };
  for (const std::string& text : texts)
    EXPECT_EQ(utf8_from_gb18030(text).bytes(), icu_utf8_from_gb18030(text)) << text.size();
}

TEST(Charset, TellsCodePage936TextFromTheRest) {
  EXPECT_TRUE(has_no_four_byte_character(""));
  EXPECT_TRUE(has_no_four_byte_character("http://example/\xD6\xD0\xCE\xC4.zip"));
  EXPECT_TRUE(has_no_four_byte_character("\x81\x7C\x83\x41"));  // second bytes that look like ASCII
  EXPECT_FALSE(has_no_four_byte_character(gb18030_from_utf8("\xED\x95\x9C")));
  EXPECT_FALSE(has_no_four_byte_character("\xD6\xD0" + gb18030_from_utf8("\xE0\xB8\x81")));
}

}  // namespace
}  // namespace mirevo
