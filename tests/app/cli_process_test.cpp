// mirevo-cli as a user meets it: a separate process with arguments, standard
// input, standard output, standard error and an exit status.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "support/winning_link_cases.h"

namespace {

using mirevo::testing::ProgramOutcome;

// Runs the program once and returns its output, error text and status. Without input the program
// gets an empty standard input; out_path names a file to take standard output, as the test with
// /dev/full does.
ProgramOutcome run_cli(const std::vector<std::string>& args, const std::string& input = "",
                       const char* out_path = nullptr) {
  std::vector<std::string> argv{MIREVO_CLI_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  return mirevo::testing::run_program(argv, input, out_path);
}

// These are two pairs: kThunder is the thunder link of kAddress, and kChineseQqdl the qqdl link of
// kChineseAddress. The table checks both pairs in both directions, so changing one half means
// changing the other.
const std::string kAddress = "http://example/a.zip";
const std::string kThunder = "Thunder://QUFodHRwOi8vZXhhbXBsZS9hLnppcFpa";
const std::string kChineseAddress = "http://example/中文.zip";
const std::string kChineseQqdl = "qqdl://aHR0cDovL2V4YW1wbGUv1tDOxC56aXA=";

// One run of the program: what goes in, and the exact standard output and exit status that must
// come out. The name becomes part of the test's name, so it must be unique and made of letters and
// digits.
struct Case {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  std::string out;
  int status;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class CliConversion : public ::testing::TestWithParam<Case> {};

TEST_P(CliConversion, PrintsOneLinePerItem) {
  const ProgramOutcome outcome = run_cli(GetParam().args, GetParam().input);
  // The whole output is compared, so a missing or extra line end fails as surely as a wrong
  // address. The error text is not checked here; it is only printed when the status differs.
  EXPECT_EQ(outcome.out, GetParam().out);
  EXPECT_EQ(outcome.status, GetParam().status) << outcome.err;
}

// CR LF, LF and a lone CR each end one line, and a last line without an end still counts. So
// address, CR, CR, address, CR LF is three items with an empty one in the middle: it prints link,
// empty line, link and exits with 1. Wholly empty input holds no item and exits with 0. Text with
// a NUL byte is built with an explicit length, 17 for the one here, because a plain C string would
// stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliConversion,
    ::testing::Values(
        Case{"EncodeThunder", {"encode", "thunder", kAddress}, "", kThunder + "\n", 0},
        Case{"EncodeFlashget",
             {"encode", "flashget", kAddress},
             "",
             "Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9leGFtcGxlL2EuemlwW0ZMQVNIR0VUXQ==&2011\n",
             0},
        Case{"EncodeSchemeInCapitals",
             {"encode", "FS2YOU", kAddress},
             "",
             "Fs2you://aHR0cDovL2V4YW1wbGUvYS56aXA=\n",
             0},
        Case{"EncodeChineseAsGbk", {"encode", "qqdl", kChineseAddress}, "", kChineseQqdl + "\n", 0},
        // U+1F600 has no code page 936 form: it goes in as UTF-8.
        Case{"EncodeWhatGbkLacks", {"encode", "qqdl", "\xF0\x9F\x98\x80"}, "", "qqdl://8J+YgA==\n", 0},
        Case{"EncodeStdin",
             {"encode", "qqdl"},
             kAddress + "\r\n" + kChineseAddress,
             "qqdl://aHR0cDovL2V4YW1wbGUvYS56aXA=\n" + kChineseQqdl + "\n",
             0},
        Case{"DecodeArguments",
             {"decode", kThunder, kChineseQqdl},
             "",
             kAddress + "\n" + kChineseAddress + "\n",
             0},
        Case{"DecodeWordsAround",
             {"decode", "get it: thunder://QUFodHRwOi8vZXhh bXBsZS9hLnppcFpa"},
             "",
             kAddress + "\n",
             0},
        Case{"DecodeStdinLfAndCrLf",
             {"decode"},
             kThunder + "\r\n" + kChineseQqdl + "\n" + kThunder,
             kAddress + "\n" + kChineseAddress + "\n" + kAddress + "\n",
             0},
        Case{"DecodeEmptyStdin", {"decode"}, "", "", 0},
        // Failed items leave empty lines, so the output stays aligned.
        Case{
            "DecodeFailuresKeepAlignment",
            {"decode"},
            "nothing "
            "here\nhttp://example/b.zip\nftp://example/c\nhttp://u.115.com/file/abc\nThunder://QUFaWg==\n\n" +
                kThunder + "\n",
            "\n\n\n\n\n\n" + kAddress + "\n",
            1},
        // A line break in a result would shift the lines after it.
        Case{"DecodeLineBreakInResult", {"decode", "qqdl://YQpi", kThunder}, "", "\n" + kAddress + "\n", 1},
        Case{"EncodeEmptyAddress", {"encode", "thunder"}, "\n" + kAddress + "\n", "\n" + kThunder + "\n", 1},
        Case{"EncodeKoreanInUtf8",
             {"encode", "thunder", "http://x.kr/한국.mp4"},
             "",
             "Thunder://QUFodHRwOi8veC5rci/tlZzqta0ubXA0Wlo=\n",
             0},
        Case{"DecodeUtf8AndGbkLinks",
             {"decode"},
             "thunder://QUFodHRwOi8vZGw2MjMuODBzLmltOjkyMC8xOTA0L+mdkuiho+mBk+W4iC/"
             "pnZLooaPpgZPluIgubXA0Wlo=\n" +
                 kChineseQqdl + "\nThunder://QUFodHRwOi8veC5rci/tlZzqta0ubXA0Wlo=\n",
             "http://dl623.80s.im:920/1904/青衣道师/青衣道师.mp4\n" + kChineseAddress +
                 "\nhttp://x.kr/한국.mp4\n",
             0},
        // Bytes that are not UTF-8 and a NUL would put another address into the link.
        Case{"EncodeRefusesWhatIsNoText",
             {"encode", "qqdl"},
             "http://x/caf\xE9.txt\n" + std::string("http://x/a\0b.zip\n", 17) + kAddress + "\n",
             "\n\nqqdl://aHR0cDovL2V4YW1wbGUvYS56aXA=\n",
             1},
        // Old Mac files end lines with CR alone; each still counts.
        Case{"DecodeLinesEndedByCrAlone",
             {"decode"},
             kThunder + "\r" + kThunder + "\r",
             kAddress + "\n" + kAddress + "\n",
             0},
        Case{"DecodeMixedLineEnds",
             {"decode"},
             kThunder + "\r\n" + kThunder + "\r" + kThunder + "\n" + kThunder,
             kAddress + "\n" + kAddress + "\n" + kAddress + "\n" + kAddress + "\n",
             0},
        Case{"EncodeEmptyLinesBetweenCrs",
             {"encode", "thunder"},
             kAddress + "\r\r" + kAddress + "\r\n",
             kThunder + "\n\n" + kThunder + "\n",
             1}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Gives four lines that each fail for a different reason. Each message is searched for together
// with its line number, so a right reason reported for the wrong line fails too.
TEST(CliErrors, NameTheLineAndTheReason) {
  const ProgramOutcome outcome = run_cli(
      {"decode"}, "nothing here\nhttp://example/b.zip\nhttp://u.115.com/file/abc\nThunder://QUFaWg==\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("line 1: no special link recognised"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("line 2: an ordinary address"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("line 3: a share page"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("line 4: the link holds no download address"), std::string::npos) << outcome.err;
}

// A cut or garbled address is never written: the line stays empty and the error names it.
TEST(CliErrors, LinksWithoutAnAddressLeaveEmptyLines) {
  const std::string broken_wrapper = "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vZmlsZXMvcmVwb3J0LnBkZlo=";
  const std::string line_break_inside =
      "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vZmlsZXMvcmVwb3J0LnBkZg0KWC1FdmlsOiAxWlo=";
  const std::string latin1_byte = "thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vZmlsZXMvY2Fm6S50eHRaWg==";
  // Four bad lines come first and a good one last, so the final address shows that failures
  // neither stop the run nor shift later results.
  const ProgramOutcome outcome =
      run_cli({"decode"}, "thunder://invalid\n" + broken_wrapper + "\n" + line_break_inside + "\n" +
                              latin1_byte + "\n" + kThunder + "\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "\n\n\n\n" + kAddress + "\n");
  for (const char* line : {"line 1: ", "line 2: ", "line 3: ", "line 4: "}) {
    EXPECT_NE(outcome.err.find(std::string(line) + "the link holds no download address"), std::string::npos)
        << outcome.err;
  }
  // The fifth line converts, so no message may name it.
  EXPECT_EQ(outcome.err.find("line 5"), std::string::npos) << outcome.err;
  // These three bytes are U+FFFD, the replacement character. Finding them would mean that an
  // undecodable byte had been swapped for it and the damaged address written out.
  EXPECT_EQ(outcome.out.find("\xEF\xBF\xBD"), std::string::npos);
}

TEST(CliErrors, EncodeNamesTheLineThatIsNoText) {
  // The explicit length 4 keeps the NUL and what follows it in the third line. The first line is
  // valid, so the numbers 2 and 3 also show that converted lines are counted.
  const ProgramOutcome outcome =
      run_cli({"encode", "thunder"}, kAddress + "\nhttp://x/caf\xE9.txt\n" + std::string("a\0b\n", 4));
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("line 2: the address is not UTF-8 text"), std::string::npos) << outcome.err;
  EXPECT_NE(outcome.err.find("line 3: the address holds a NUL byte"), std::string::npos) << outcome.err;
}

// Counting starts at 1 after the subcommand: kThunder is argument 1 and the FTP address argument
// 2. Items given as arguments are reported as "argument", those from standard input as "line".
TEST(CliErrors, ArgumentsAreNamedByNumber) {
  const ProgramOutcome outcome = run_cli({"decode", kThunder, "ftp://x/y"});
  EXPECT_NE(outcome.err.find("argument 2: an ordinary address"), std::string::npos) << outcome.err;
}

// The same table runs through the window's decode in tests/window_logic.
class CliWinningLink : public ::testing::TestWithParam<mirevo::testing::WinningLinkCase> {};

TEST_P(CliWinningLink, IsTheOneTheWindowTakes) {
  const mirevo::testing::WinningLinkCase& c = GetParam();
  const ProgramOutcome outcome = run_cli({"decode", c.text});
  // This also covers cases without a winner: an empty address leaves just the line end.
  EXPECT_EQ(outcome.out, c.address + "\n");
  EXPECT_EQ(outcome.status, c.address.empty() ? 1 : 0) << outcome.err;
  // The entry matters only when the address is empty. Equal to share_page_entry means a share
  // page, anything above it an ordinary address, and anything below it a link without an address.
  // Renumbering the entries would therefore change which message is expected.
  const char* reason = c.entry == mirevo::share_page_entry  ? "a share page"
                       : c.entry > mirevo::share_page_entry ? "an ordinary address"
                                                            : "the link holds no download address";
  if (c.address.empty()) {
    EXPECT_NE(outcome.err.find(std::string("argument 1: ") + reason), std::string::npos) << outcome.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, CliWinningLink, ::testing::ValuesIn(mirevo::testing::winning_link_cases()),
                         [](const auto& test) { return std::string(test.param.name); });

// The parameter is the argument list itself, without the program's path, which run_cli puts in
// front.
class CliUsage : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(CliUsage, ExitsTwoWithShortUsage) {
  const ProgramOutcome outcome = run_cli(GetParam());
  EXPECT_EQ(outcome.status, 2);
  // Usage goes to standard error alone, so a script that reads standard output gets nothing it
  // could take for a result.
  EXPECT_EQ(outcome.out, "");
  EXPECT_NE(outcome.err.find("Usage: mirevo-cli encode SCHEME [ADDRESS...]"), std::string::npos)
      << outcome.err;
}

// In order: no subcommand, a missing scheme, an unknown scheme, an unknown subcommand and an
// unknown option. There is no name generator, so GoogleTest numbers the cases from 0, and one
// inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, CliUsage,
                         ::testing::Values(std::vector<std::string>{}, std::vector<std::string>{"encode"},
                                           std::vector<std::string>{"encode", "emule", kAddress},
                                           std::vector<std::string>{"convert", kAddress},
                                           std::vector<std::string>{"decode", "--fast", kThunder}));

TEST(CliHelp, DocumentsCommandsErrorsAndExitStatus) {
  const ProgramOutcome outcome = run_cli({"--help"});
  EXPECT_EQ(outcome.status, 0);
  // These words may stand anywhere in the help; the longer texts below also fix where lines break.
  for (const char* topic : {"encode", "decode", "standard input", "thunder", "fs2you", "Exit status"}) {
    EXPECT_NE(outcome.out.find(topic), std::string::npos) << topic;
  }
  // The scheme lists are made from the scheme table and laid out as written.
  for (const char* layout : {
           "Mirevo command-line companion: makes Thunder, FlashGet, QQ Whirlwind and RayFile\nspecial links",
           "\n  thunder   Thunder://...          flashget  Flashget://...&2011\n"
           "  qqdl      qqdl://...             fs2you    Fs2you://...\nAn address",
           "\ndecode: each item's first special link (Thunder://, Flashget://, qqdl://,\n"
           "Fs2you:// or flashgetx://, letter case ignored) is decoded as links are found\n"
           "in the wild:",
           "comes first (an ordinary FTP or HTTP address and a share page say so), or when\nits link decodes "
           "to "
           "nothing.\n",
       }) {
    // The line breaks and column spacing are part of the searched text, so rewrapping the help or
    // changing the scheme table's layout means updating these strings.
    EXPECT_NE(outcome.out.find(layout), std::string::npos) << layout;
  }
}

TEST(CliErrors, ResultsThatCannotBeWrittenFail) {
  // On Linux every write to /dev/full fails as if the disk were full. The link itself is good, so
  // the status 1 can come only from the output. A short result may sit in a buffer until it is
  // flushed, so the program has to notice a failure there too.
  const ProgramOutcome outcome = run_cli({"decode", kThunder}, "", "/dev/full");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("cannot write"), std::string::npos) << outcome.err;
}

TEST(CliLimits, OverLongLineIsRefusedAndTheLinesAfterItConvert) {
  // This is 16,777,217 bytes, one more than 16 MiB, so it is the shortest line that must be
  // refused.
  const std::string over_long(16 * 1024 * 1024 + 1, 'A');
  const ProgramOutcome outcome = run_cli({"decode"}, kThunder + "\n" + over_long + "\r\n" + kThunder + "\n");
  EXPECT_EQ(outcome.status, 1);
  // The refused line leaves exactly one empty line. Its remaining bytes must be skipped up to the
  // line end, not read as a further item, or the last address would move down.
  EXPECT_EQ(outcome.out, kAddress + "\n\n" + kAddress + "\n");
  EXPECT_NE(outcome.err.find("line 2: longer than 16 MiB"), std::string::npos) << outcome.err;
}

TEST(CliStreaming, AnswersEveryLineOfALongInput) {
  std::string input;
  const int lines = 50000;
  // Even i ends with LF and odd i with CR LF, so the two line ends alternate throughout the input.
  for (int i = 0; i < lines; ++i) input += kThunder + (i % 2 ? "\r\n" : "\n");
  const ProgramOutcome outcome = run_cli({"decode"}, input);
  EXPECT_EQ(outcome.status, 0);
  // Each answer is the 20 bytes of kAddress and a line feed, so 50,000 lines make 1,050,000 bytes.
  // Comparing the size and the last line keeps a failure message short, where comparing the whole
  // text could print a megabyte.
  EXPECT_EQ(outcome.out.size(), lines * (kAddress.size() + 1));
  EXPECT_EQ(outcome.out.substr(outcome.out.size() - kAddress.size() - 1), kAddress + "\n");
}

}  // namespace
