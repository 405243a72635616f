// mirevo-cli's messages and help in the language the environment names:
// English for an English desktop, Chinese for a Chinese one and for none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_locale.h"
#include "support/run_program.h"

namespace {

using mirevo::testing::ProgramLocale;
using mirevo::testing::ProgramOutcome;

// Runs the command-line program once with the given arguments, in the language of the given
// locale. The ProgramLocale object has a name so that it lives until the function returns, which
// covers the whole run_program call; an unnamed temporary would be gone before the program
// started.
ProgramOutcome run_cli_in(const char* locale, const std::vector<std::string>& args) {
  const ProgramLocale speaking(locale);
  std::vector<std::string> argv{MIREVO_CLI_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return mirevo::testing::run_program(argv);
}

// Columns on the terminal: a Chinese character or full-width mark takes two.
std::size_t columns(const std::string& line) {
  // Counts lead bytes only, since UTF-8 continuation bytes (10xxxxxx) are skipped. Leads 0xE3 to
  // 0xEF start U+3000 to U+FFFF and count two, other characters one: "选项:" gives 2 + 2 + 1 = 5.
  std::size_t count = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto byte = static_cast<unsigned char>(line[i]);
    if ((byte & 0xC0) == 0x80) continue;
    count += byte >= 0xE3 && byte <= 0xEF ? 2 : 1;
  }
  return count;
}

// Only text ended by a line feed becomes a line: "a\n\nb" gives "a" and "", and the unended "b" is
// dropped.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The cases are filled by position, so a new or moved field must be matched both in chinese_case
// and in the English case.
struct LanguageCase {
  const char* locale;
  const char* empty_link;        // decode of a link that carries nothing, as argument 1
  const char* unknown_option;    // decode --fast: the lead and the short usage after it
  const char* not_a_share_page;  // resolve of an address that is no share page
  const char* options;           // the heading of the options, in every help
  std::vector<const char*> help;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LanguageCase. A failure then shows the locale.
void PrintTo(const LanguageCase& c, std::ostream* os) { *os << c.locale; }

// Both Chinese locales share these texts and differ in the locale alone. The parser's own sentence
// about --fast stays English behind the Chinese lead. The short usage has a full-width colon after
// 用法, the full help an ASCII one, and both are compared byte for byte.
LanguageCase chinese_case(const char* locale) {
  return {locale,
          "mirevo-cli: 第 1 个参数：链接中没有下载地址\n",
          "mirevo-cli: 命令行有误：The following argument was not expected: --fast\n"
          "用法：mirevo-cli encode SCHEME [ADDRESS...]\n",
          "mirevo-cli: 不是 http://u.115.com/file/ 的分享页\n",
          "\n选项:\n  -h,--help                   显示本帮助并退出\n",
          {"用法: mirevo-cli [选项] 子命令\n", "显示本帮助并退出", "\n子命令:\n", "把下载地址转换为专用链接",
           "Mirevo 命令行工具：由下载地址生成 Thunder、FlashGet、QQ Whirlwind 和 RayFile\n专用链接",
           "decode：解码每个条目中的第一个专用链接（Thunder://、Flashget://、qqdl://、\nFs2you:// 或 "
           "flashgetx://，",
           "退出状态：0 所有条目均已转换或交出"}};
}

class CliLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(CliLanguage, ItemMessagesSpeakIt) {
  const ProgramOutcome outcome = run_cli_in(GetParam().locale, {"decode", "Thunder://QUFaWg=="});
  EXPECT_EQ(outcome.status, 1);
  // The failed item still yields its one empty line on standard output, while the reason goes to
  // standard error.
  EXPECT_EQ(outcome.out, "\n");
  EXPECT_EQ(outcome.err, GetParam().empty_link);
}

TEST_P(CliLanguage, UsageErrorsSpeakIt) {
  const ProgramOutcome outcome = run_cli_in(GetParam().locale, {"decode", "--fast", "Thunder://QUFaWg=="});
  EXPECT_EQ(outcome.status, 2);
  // rfind with position 0 tests for a prefix, so more usage text may follow.
  EXPECT_EQ(outcome.err.rfind(GetParam().unknown_option, 0), 0u) << outcome.err;
}

TEST_P(CliLanguage, RefusalsSpeakIt) {
  const ProgramOutcome outcome =
      run_cli_in(GetParam().locale, {"resolve", "http://example.invalid/file/abc"});
  // The refused address exits with 2, unlike the undecodable link above, which exits with 1.
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.err, GetParam().not_a_share_page);
}

TEST_P(CliLanguage, HelpSpeaksItWithinTheTerminalsWidth) {
  const ProgramOutcome outcome = run_cli_in(GetParam().locale, {"--help"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_NE(outcome.out.find(GetParam().options), std::string::npos) << outcome.out;
  for (const char* text : GetParam().help) EXPECT_NE(outcome.out.find(text), std::string::npos) << text;
  for (const std::string& line : lines_of(outcome.out)) {
    // The limit is in columns, not bytes: a line of 40 Chinese characters takes 120 bytes but just
    // fits.
    EXPECT_LE(columns(line), 80u) << line;
    // Chinese lines are broken between characters, never before a closing mark.
    for (const char* mark : {"，", "。", "、", "）", "："}) EXPECT_NE(line.rfind(mark, 0), 0u) << line;
  }
}

TEST_P(CliLanguage, SubcommandHelpSpeaksIt) {
  for (const char* subcommand : {"encode", "decode", "resolve", "download"}) {
    const ProgramOutcome outcome = run_cli_in(GetParam().locale, {subcommand, "--help"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find(GetParam().options), std::string::npos) << outcome.out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Locales, CliLanguage,
    ::testing::Values(
        LanguageCase{"en_US.UTF-8",
                     "mirevo-cli: argument 1: the link holds no download address\n",
                     "mirevo-cli: The following argument was not expected: --fast\n"
                     "Usage: mirevo-cli encode SCHEME [ADDRESS...]\n",
                     "mirevo-cli: not a share page of http://u.115.com/file/\n",
                     "\nOptions:\n  -h,--help                   Print this help message and exit\n",
                     {"Usage: mirevo-cli [OPTIONS] SUBCOMMAND\n", "\nSubcommands:\n",
                      "Turn download addresses into special links",
                      "Mirevo command-line companion: makes Thunder, FlashGet, QQ Whirlwind and RayFile\n",
                      "Exit status: 0 every item converted or handed over"}},
        chinese_case("zh_CN.UTF-8"), chinese_case("C.UTF-8")),
    [](const ::testing::TestParamInfo<LanguageCase>& param_info) {
      // GoogleTest takes only letters, digits and underscores in these names, so "en_US.UTF-8" is
      // cut to "en_US". Each locale needs a dot, or erase throws, and a distinct part before it,
      // or two tests share a name.
      std::string name = param_info.param.locale;
      name.erase(name.find('.'));
      return name;
    });

}  // namespace
