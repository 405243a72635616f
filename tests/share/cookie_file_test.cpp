/*
 * Checks how the login cookie text is kept on disk between runs. The path comes from the
 * environment, writing swaps in a new private file, and reading gives back the text or an empty
 * string. The tests work on real files in a temporary folder and look at modes, hard links and raw
 * bytes, not just at a round trip. The table of contents near the end bypasses the writer, so the
 * reader meets bytes that the writer may never produce.
 */
#include "share/cookie_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "support/files.h"

namespace mirevo {
namespace {
namespace fs = std::filesystem;

class CookieFile : public ::testing::Test {
 protected:
  // The mask drops the file type bits, leaving a value that compares directly with 0600. ASSERT
  // cannot be used in a function that returns a value, so info starts zeroed and a failed stat
  // yields 0.
  static unsigned mode_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 0777;
  }
  static std::string contents(const fs::path& path) { return testing::read_whole_file(path); }

  testing::TempFolder folder_{"mirevo-cookie"};
};

TEST_F(CookieFile, LivesInTheUsersCacheFolder) {
  const char* saved_home = std::getenv("HOME");
  // Copied at once, because the setenv calls below may invalidate the pointer getenv returned.
  const std::string home = saved_home ? saved_home : "";
  setenv("XDG_CACHE_HOME", "/somewhere/cache", 1);
  EXPECT_EQ(default_cookie_file_path(), fs::path("/somewhere/cache/mirevo/Cookie.ini"));
  setenv("XDG_CACHE_HOME", "relative/cache", 1);  // not absolute: ignored
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(default_cookie_file_path(), fs::path("/home/someone/.cache/mirevo/Cookie.ini"));
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(default_cookie_file_path(), fs::path("/home/someone/.cache/mirevo/Cookie.ini"));
  // The environment belongs to the whole test process, so later tests would otherwise see the
  // made-up home.
  setenv("HOME", home.c_str(), 1);
}

TEST_F(CookieFile, IsWrittenPrivatelyAndExactly) {
  // Neither "cache" nor "mirevo" exists yet: the writer has to create both levels.
  const fs::path path = folder_ / "cache" / "mirevo" / "Cookie.ini";
  ASSERT_TRUE(write_cookie_file(path, "sid=1; uid=2"));
  EXPECT_EQ(contents(path), "sid=1; uid=2");  // no line break, no terminator
  EXPECT_EQ(mode_of(path), 0600u);
  EXPECT_EQ(mode_of(path.parent_path()), 0700u);
  EXPECT_EQ(read_cookie_file(path), "sid=1; uid=2");
}

TEST_F(CookieFile, AFileOthersCouldReadIsReplacedByOneTheyCannot) {
  const fs::path path = folder_ / "Cookie.ini";
  ASSERT_TRUE(write_cookie_file(path, "sid=1"));
  // Loosens the mode by hand. The second write must bring back 0600, not inherit the mode of the
  // file it replaces.
  fs::permissions(path, fs::perms(0644));
  ASSERT_TRUE(write_cookie_file(path, "sid=2"));
  EXPECT_EQ(mode_of(path), 0600u);
}

// An empty text empties the file but does not delete it, so the file's existence alone does not
// mean a login is saved.
TEST_F(CookieFile, AnEmptyCookieTextLeavesAnEmptyFile) {
  const fs::path path = folder_ / "Cookie.ini";
  ASSERT_TRUE(write_cookie_file(path, "sid=1"));
  ASSERT_TRUE(write_cookie_file(path, ""));
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(CookieFile, RewritingReplacesTheFileWholeAndLeavesNoTemporary) {
  const fs::path path = folder_ / "Cookie.ini";
  // The old text is longer on purpose: overwriting without truncating would leave
  // "sid=new-and-longer".
  ASSERT_TRUE(write_cookie_file(path, "sid=old-and-longer"));
  // A second name for the old file: a rewrite in place would change it too.
  const fs::path old_link = folder_ / "old";
  fs::create_hard_link(path, old_link);
  ASSERT_TRUE(write_cookie_file(path, "sid=new"));
  EXPECT_EQ(contents(path), "sid=new");
  EXPECT_EQ(contents(old_link), "sid=old-and-longer");
  // The two entries are Cookie.ini and the hard link "old". A temporary left behind would make
  // three.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()), 2);
}

TEST_F(CookieFile, ReadsUpToTheFirstZeroByte) {
  const fs::path path = folder_ / "Cookie.ini";
  // The length is given because a plain C string would end at the zero: 5 bytes of text, the zero
  // and 4 of junk make 10.
  std::ofstream(path, std::ios::binary) << std::string("sid=1\0junk", 10);
  EXPECT_EQ(read_cookie_file(path), "sid=1");
  EXPECT_EQ(read_cookie_file(folder_ / "absent"), "");
  EXPECT_EQ(read_cookie_file({}), "");
}

// The contents are the raw bytes of the file and cookie_text is what the reader must return. An
// empty cookie_text stands for a refused file.
struct RefusedCase {
  const char* name;
  std::string contents;
  std::string cookie_text;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class CookieFileContents : public ::testing::TestWithParam<RefusedCase> {
 protected:
  testing::TempFolder folder_{"mirevo-cookie"};
};

// A text that would change the request it goes into, or that is no cookie
// text of ours at all, is not sent anywhere.
TEST_P(CookieFileContents, AreSentOnlyWhenTheyAreACookieText) {
  const fs::path path = folder_ / "Cookie.ini";
  std::ofstream(path, std::ios::binary) << GetParam().contents;
  EXPECT_EQ(read_cookie_file(path), GetParam().cookie_text);
}

// The cap is inclusive, and one byte more loses the whole text instead of shortening it. A control
// character also refuses everything, even a single line feed at the end. The cut at the zero byte
// comes before that check, so in the last case the "\r\n" behind it does no harm and "sid=1" is
// returned.
INSTANTIATE_TEST_SUITE_P(
    Files, CookieFileContents,
    ::testing::Values(RefusedCase{"Saved", "sid=1; uid=2", "sid=1; uid=2"},
                      RefusedCase{"ExactlyTheCap", std::string(largest_cookie_file, 'a'),
                                  std::string(largest_cookie_file, 'a')},
                      RefusedCase{"OneByteOverTheCap", std::string(largest_cookie_file + 1, 'a'), ""},
                      RefusedCase{"Huge", std::string(1024 * 1024, 'a'), ""},
                      RefusedCase{"BareCarriageReturn", "sid=abc\rX-Evil: 1", ""},
                      RefusedCase{"LineFeed", "sid=abc\nX-Evil: 1", ""},
                      RefusedCase{"TrailingLineBreak", "sid=abc\n", ""},
                      RefusedCase{"OtherControlCharacter", "sid=a\x01b", ""},
                      // Only what comes before a zero byte is the text.
                      RefusedCase{"ControlCharacterAfterZeroByte", std::string("sid=1\0\r\n", 8), "sid=1"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(CookieFile, AFolderThatCannotBeMadeWritesNothing) {
  // A regular file cannot serve as a folder, so creating the parent fails whatever the user's
  // rights. The writer reports this, and an empty path, by returning false.
  const fs::path blocker = folder_ / "blocker";
  std::ofstream(blocker) << "a file where the folder should be";
  EXPECT_FALSE(write_cookie_file(blocker / "Cookie.ini", "sid=1"));
  EXPECT_FALSE(write_cookie_file({}, "sid=1"));
}

}  // namespace
}  // namespace mirevo
