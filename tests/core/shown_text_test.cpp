/*
 * Checks how numbered places in a pattern are filled and how a source text becomes the text shown:
 * it goes through the translator, if one is set, and the UTF-8 result is then turned into the
 * program's code page.
 */
#include "core/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace mirevo {
namespace {

struct FillCase {
  std::string pattern;
  std::string expected;
};

class WithArgumentsTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(WithArgumentsTest, FillsTheNumberedPlaces) {
  EXPECT_EQ(with_arguments(GetParam().pattern, {"A", "%1", "\xD6\xD0"}), GetParam().expected);
}

// In "%%1" the first '%' has no digit after it and stays, then %1 becomes A. %0 and %4 name no
// argument of the three and stay as written.
INSTANTIATE_TEST_SUITE_P(
    Patterns, WithArgumentsTest,
    ::testing::Values(FillCase{"", ""}, FillCase{"no places", "no places"}, FillCase{"%1", "A"},
                      FillCase{"%2 then %1", "%1 then A"},  // an argument is not read for places
                      FillCase{"%3%3", "\xD6\xD0\xD6\xD0"}, FillCase{"%4 is not given", "%4 is not given"},
                      FillCase{"100%", "100%"}, FillCase{"%%1", "%A"}, FillCase{"%0", "%0"},
                      // '%' is never the second byte of a two-byte character.
                      FillCase{"\xD2\xD1\xB0\xD1 %1 \xB8\xF6", "\xD2\xD1\xB0\xD1 A \xB8\xF6"}));

class ShownTextTest : public ::testing::Test {
 protected:
  // The translator outlives a test, so it is cleared here even when the test fails.
  ~ShownTextTest() override { set_text_translator({}); }
};

TEST_F(ShownTextTest, WithoutATranslatorTheSourceComesOutInTheProgramsCodePage) {
  set_text_translator({});
  EXPECT_EQ(shown_text("Notices", " 提示："), " \xCC\xE1\xCA\xBE\xA3\xBA");
}

TEST_F(ShownTextTest, TheTranslatorIsAskedWithContextAndSource) {
  set_text_translator(
      [](const char* context, const char* source) { return std::string(context) + "|" + source + "|中"; });
  EXPECT_EQ(shown_text("Notices", "x"), "Notices|x|\xD6\xD0");
}

}  // namespace
}  // namespace mirevo
