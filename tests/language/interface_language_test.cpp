/*
 * Checks how the interface language is chosen from locale variables and what the shown texts then
 * look like. The choice is tested through a lookup function over a map, so the real environment of
 * the test run plays no part. The texts are tested by switching the language for the whole process
 * and comparing the returned bytes, which are GBK for Chinese. Because that switch is shared
 * state, its fixture sets Chinese again after each test.
 */
#include "language/interface_language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/shown_text.h"

namespace mirevo {
namespace {

// A variable missing from the map is unset, while one mapped to "" is set but empty. The cases
// below need both.
struct EnvironmentCase {
  std::map<std::string, std::string> variables;
  InterfaceLanguage expected;
};

class InterfaceLanguageTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(InterfaceLanguageTest, FollowsTheDesktopsLanguage) {
  const auto& variables = GetParam().variables;
  // Answers as getenv does: null for an unset variable, otherwise a pointer to its value. The
  // pointers stay valid because the map belongs to the test parameter.
  const auto lookup = [&variables](const char* name) -> const char* {
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  };
  EXPECT_EQ(interface_language(lookup), GetParam().expected);
}

using L = InterfaceLanguage;
// With no usable locale the answer is Chinese, as it is for any "zh" region; other languages give
// English. "zu_ZA" guards against comparing only the first letter. An empty LC_ALL is passed over,
// so LANG "fr_FR.UTF-8" decides, and in LANGUAGE ":fr" the empty first entry is skipped and "fr"
// gives English.
INSTANTIATE_TEST_SUITE_P(
    Environments, InterfaceLanguageTest,
    ::testing::Values(EnvironmentCase{{}, L::chinese}, EnvironmentCase{{{"LANG", "C"}}, L::chinese},
                      EnvironmentCase{{{"LANG", "C.UTF-8"}}, L::chinese},
                      EnvironmentCase{{{"LANG", "POSIX"}}, L::chinese},
                      EnvironmentCase{{{"LANG", "zh_CN.UTF-8"}}, L::chinese},
                      EnvironmentCase{{{"LANG", "zh_TW.Big5"}}, L::chinese},
                      EnvironmentCase{{{"LANG", "zh_HK.UTF-8@stroke"}}, L::chinese},
                      EnvironmentCase{{{"LANG", "en_US.UTF-8"}}, L::english},
                      EnvironmentCase{{{"LANG", "de_DE.UTF-8"}}, L::english},
                      EnvironmentCase{{{"LANG", "zu_ZA.UTF-8"}}, L::english},
                      // The locale of messages comes before LANG, and LC_ALL before both.
                      EnvironmentCase{{{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, L::english},
                      EnvironmentCase{{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}}, L::chinese},
                      EnvironmentCase{{{"LC_MESSAGES", "en_US.UTF-8"}, {"LC_ALL", "C.UTF-8"}}, L::chinese},
                      EnvironmentCase{{{"LC_ALL", ""}, {"LANG", "fr_FR.UTF-8"}}, L::english},
                      // LANGUAGE names the language, its first entry first, unless the
                      // locale is none at all.
                      EnvironmentCase{{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "zh_CN:en"}}, L::chinese},
                      EnvironmentCase{{{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", "en_US:zh_CN"}}, L::english},
                      EnvironmentCase{{{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", ":fr"}}, L::english},
                      EnvironmentCase{{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ""}}, L::english},
                      EnvironmentCase{{{"LANG", "C.UTF-8"}, {"LANGUAGE", "en_US"}}, L::chinese},
                      EnvironmentCase{{{"LC_ALL", "POSIX"}, {"LANG", "en_US.UTF-8"}, {"LANGUAGE", "de"}},
                                      L::chinese}));

// The translation built into the program, seen through the Qt-free texts.
class ShownTextLanguageTest : public ::testing::Test {
 protected:
  // Runs even when an assertion has ended the test early, so English never leaks into a later test
  // of the same process.
  ~ShownTextLanguageTest() override { use_interface_language(InterfaceLanguage::chinese); }
};

TEST_F(ShownTextLanguageTest, EnglishTranslatesAndChineseGivesTheSourceBytes) {
  use_interface_language(InterfaceLanguage::english);
  EXPECT_EQ(shown_text("Notices", " 提示：这个链接里没有下载地址。"),
            " This link holds no download address.");
  // The translation is looked up with its placeholders still in it, and the arguments are filled
  // in afterwards: "3" for %1 and "aria2" for %2.
  EXPECT_EQ(with_arguments(shown_text("Notices", "已把 %1 个地址交给 %2"), {"3", "aria2"}),
            "3 handed to aria2");

  // Switching back takes effect at once. The full stop takes three bytes in the UTF-8 source but
  // must come out as the two GBK bytes A1 A3.
  use_interface_language(InterfaceLanguage::chinese);
  // GBK bytes of the source, as the program has always shown it.
  EXPECT_EQ(shown_text("Notices", "。"), "\xA1\xA3");
  // ASCII arguments pass unchanged between the GBK bytes. The spaces around the 3 also end the hex
  // escapes, which would otherwise take in a following hex digit.
  EXPECT_EQ(with_arguments(shown_text("Notices", "已把 %1 个地址交给 %2"), {"3", "aria2"}),
            "\xD2\xD1\xB0\xD1 3 \xB8\xF6\xB5\xD8\xD6\xB7\xBD\xBB\xB8\xF8 aria2");
}

TEST_F(ShownTextLanguageTest, ATextWithoutTranslationStaysAsWritten) {
  // English is chosen because there a missing translation matters: the lookup must fall back to
  // the source text, not to an empty one.
  use_interface_language(InterfaceLanguage::english);
  EXPECT_EQ(shown_text("Notices", "no such source text"), "no such source text");
}

}  // namespace
}  // namespace mirevo
