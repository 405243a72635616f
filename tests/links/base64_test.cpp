#include "links/base64.h"

#include <gtest/gtest.h>

#include <random>

namespace mirevo {
namespace {

using namespace std::string_literals;  // byte strings below may hold zero bytes

struct CodecCase {
  Bytes bytes;
  Text text;
};

class Base64Encode : public ::testing::TestWithParam<CodecCase> {};

TEST_P(Base64Encode, GivesStandardPaddedBase64) {
  EXPECT_EQ(base64_encode(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, Base64Encode,
                         ::testing::Values(CodecCase{"", ""}, CodecCase{"A", "QQ=="}, CodecCase{"AB", "QUI="},
                                           CodecCase{"ABC", "QUJD"}, CodecCase{"ABCD", "QUJDRA=="},
                                           CodecCase{"\0"s, "AA=="}, CodecCase{"\xD6\xD0", "1tA="},
                                           CodecCase{"\xFF\xFE\xFD", "//79"}, CodecCase{"foobar", "Zm9vYmFy"},
                                           CodecCase{"fooba", "Zm9vYmE="}));

class Base64Decode : public ::testing::TestWithParam<CodecCase> {};

TEST_P(Base64Decode, IsLenient) { EXPECT_EQ(base64_decode(GetParam().text), GetParam().bytes); }

INSTANTIATE_TEST_SUITE_P(Standard, Base64Decode,
                         ::testing::Values(CodecCase{"ABC", "QUJD"}, CodecCase{"AB", "QUI="},
                                           CodecCase{"A", "QQ=="}, CodecCase{"\xD6\xD0", "1tA="},
                                           CodecCase{"\xFF\xFE\xFD", "//79"}, CodecCase{"", ""}));

// Unpadded input: missing places count as "A", so zero bytes follow.
INSTANTIATE_TEST_SUITE_P(Unpadded, Base64Decode,
                         ::testing::Values(CodecCase{"AB\0"s, "QUI"}, CodecCase{"A\0\0"s, "QQ"},
                                           CodecCase{"ABCD\0\0"s, "QUJDRA"},
                                           CodecCase{"ABCD\0\0"s, "QUJDR"}));

INSTANTIATE_TEST_SUITE_P(
    SpacesAndLineBreaks, Base64Decode,
    ::testing::Values(CodecCase{"ABC", "QU JD"}, CodecCase{"ABCD", "QUJD\r\nRA=="},
                      CodecCase{"ABCD", "QUJD\xA1\xA1RA=="}, CodecCase{"ABC", "QUJ\r\nD"},
                      CodecCase{"ABCD", "QUJD\r  \nRA=="},  // spaces go before CR LF pairs
                      CodecCase{"", "   "}, CodecCase{"", "\xA1\xA1 \r\n"},
                      // A lone lead byte at the very end is dropped with the spaces.
                      CodecCase{"ABC", "QUJD\xD6"},
                      // A lone CR is no line break: its group stops at once and
                      // gives three zero bytes; the stray "=" group gives nothing.
                      CodecCase{"ABC\0\0\0"s, "QUJD\rRA=="}));

// The text is cleaned character by character: 81 A1 and A1 41 are two Chinese
// characters, not a full-width space, and 81 0D is one character, not half a CR LF.
INSTANTIATE_TEST_SUITE_P(ChineseCharacters, Base64Decode,
                         ::testing::Values(CodecCase{"ABC\0\0\0ABC"s, "QUJD\x81\xA1\xA1QQUJD"},
                                           CodecCase{"ABC\0\0\0\x50\x90\xC0"s, "QUJD\x81\r\nQUJD"},
                                           // A whole character after a link is a stray last group.
                                           CodecCase{"ABC", "QUJD\xD6\xD0"}));

INSTANTIATE_TEST_SUITE_P(OutsideTheAlphabet, Base64Decode,
                         ::testing::Values(CodecCase{"A", "QU-D"}, CodecCase{"A", "QU_D"},
                                           // A last group that stops at its first character drops
                                           // its own three bytes and none of the group before.
                                           CodecCase{"ABC", "QUJD="}, CodecCase{"ABC", "QUJD."},
                                           CodecCase{"ABC", "QUJD=="}, CodecCase{"", "="},
                                           // An earlier group that stops keeps what it read, zeros after.
                                           CodecCase{"A\0\0ABC"s, "QQ==QUJD"},
                                           CodecCase{"\0\0\0ABC"s, "-QUJQUJD"}));

TEST(Base64RoundTrip, GivesBackEveryByteString) {
  std::mt19937 random(2011);
  for (std::size_t length = 0; length < 200; ++length) {
    Bytes bytes(length, '\0');
    for (char& b : bytes) b = static_cast<char>(random());
    ASSERT_EQ(base64_decode(base64_encode(bytes)), bytes) << "length " << length;
  }
}

TEST(Base64RoundTrip, CrossesManyPumpBlocks) {
  Bytes bytes(1 << 20, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
  EXPECT_EQ(base64_decode(base64_encode(bytes)), bytes);
}

TEST(Base64Decode, StoppedGroupDeepInLongInputLeavesTheRestIntact) {
  const Bytes bytes(3 * 50000, 'x');
  Text text = base64_encode(bytes);
  text.replace(4 * 30000, 4, "QQ==");
  Bytes expected = bytes;
  expected.replace(3 * 30000, 3, "A\0\0"s);
  EXPECT_EQ(base64_decode(text), expected);
}

TEST(Base64Decode, LongInputWithLineBreaksAndSpaces) {
  const Bytes bytes(30000, '\xA7');
  const Text encoded = base64_encode(bytes);
  Text wrapped;
  for (std::size_t at = 0; at < encoded.size(); at += 76) wrapped += encoded.substr(at, 76) + " \r\n";
  EXPECT_EQ(base64_decode(wrapped), bytes);
}

TEST(Base64Decode, SpaceFarIntoALongTextStillCleansAllOfIt) {
  const Bytes bytes(3 * 20000, 'q');
  const Text encoded = base64_encode(bytes);
  EXPECT_EQ(base64_decode(encoded + " "), bytes);
  EXPECT_EQ(base64_decode(encoded.substr(0, 60000) + "\r\n" + encoded.substr(60000)), bytes);
  EXPECT_EQ(base64_decode(encoded.substr(0, 60001) + "\xA1\xA1" + encoded.substr(60001)), bytes);
}

// Plain Base64 decodes as the lenient decoder decodes it, checked on the way;
// anything else (padding past the last group of four included) is left to the
// lenient rules.
struct PlainCase {
  Text text;
  bool plain;
};

class Base64DecodePlain : public ::testing::TestWithParam<PlainCase> {};

TEST_P(Base64DecodePlain, TakesOnlyTheStandardAlphabetPaddedAtItsEnd) {
  const auto decoded = base64_decode_plain(GetParam().text);
  ASSERT_EQ(decoded.has_value(), GetParam().plain);
  if (decoded) {
    EXPECT_EQ(*decoded, base64_decode_gathered(GetParam().text));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Base64DecodePlain,
                         ::testing::Values(PlainCase{"QUFodHRwOi8vZXhhbXBsZS5jb20vYS56aXBaWg==", true},
                                           PlainCase{"QUJD", true}, PlainCase{"QUI=", true},
                                           PlainCase{"QQ", true}, PlainCase{"//79", true},
                                           PlainCase{"QUJDRA===", false}, PlainCase{"QUJD-_", false},
                                           PlainCase{"QUJD RA==", false}, PlainCase{"QUI=QUI=", false},
                                           PlainCase{"QQ==QUJD", false}, PlainCase{"Q=Q=", false},
                                           PlainCase{"QUJDRA==&2011", false}, PlainCase{"QUJD%2B", false},
                                           PlainCase{"QUJD\xA1\xA1", false}));

TEST(Base64DecodePlain, ChecksEveryBlockOfALongText) {
  const Text encoded = base64_encode(Bytes(3 * 20000, 'q'));
  EXPECT_EQ(base64_decode_plain(encoded), Bytes(3 * 20000, 'q'));
  for (const std::size_t at : {std::size_t{5}, std::size_t{4 * 9000 + 2}, encoded.size() - 3}) {
    Text broken = encoded;
    broken[at] = '.';
    EXPECT_EQ(base64_decode_plain(broken), std::nullopt) << at;
  }
}

}  // namespace
}  // namespace mirevo
