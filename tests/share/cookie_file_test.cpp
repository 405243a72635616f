#include "share/cookie_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace mirevo {
namespace {
namespace fs = std::filesystem;

class CookieFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "mirevo-cookie-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  static unsigned mode_of(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 0777;
  }
  static std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path folder_;
};

TEST_F(CookieFile, LivesInTheUsersCacheFolder) {
  const char* saved_home = std::getenv("HOME");
  const std::string home = saved_home ? saved_home : "";
  setenv("XDG_CACHE_HOME", "/somewhere/cache", 1);
  EXPECT_EQ(default_cookie_file_path(), fs::path("/somewhere/cache/mirevo/Cookie.ini"));
  setenv("XDG_CACHE_HOME", "relative/cache", 1);  // not absolute: ignored
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(default_cookie_file_path(), fs::path("/home/someone/.cache/mirevo/Cookie.ini"));
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(default_cookie_file_path(), fs::path("/home/someone/.cache/mirevo/Cookie.ini"));
  setenv("HOME", home.c_str(), 1);
}

TEST_F(CookieFile, IsWrittenPrivatelyAndExactly) {
  const fs::path path = folder_ / "cache" / "mirevo" / "Cookie.ini";
  ASSERT_TRUE(write_cookie_file(path, "sid=1; uid=2"));
  EXPECT_EQ(contents(path), "sid=1; uid=2");  // no line break, no terminator
  EXPECT_EQ(mode_of(path), 0600u);
  EXPECT_EQ(mode_of(path.parent_path()), 0700u);
  EXPECT_EQ(read_cookie_file(path), "sid=1; uid=2");
}

TEST_F(CookieFile, AnEmptyCookieTextLeavesAnEmptyFile) {
  const fs::path path = folder_ / "Cookie.ini";
  ASSERT_TRUE(write_cookie_file(path, "sid=1"));
  ASSERT_TRUE(write_cookie_file(path, ""));
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path), 0u);
}

TEST_F(CookieFile, RewritingReplacesTheFileWholeAndLeavesNoTemporary) {
  const fs::path path = folder_ / "Cookie.ini";
  ASSERT_TRUE(write_cookie_file(path, "sid=old-and-longer"));
  // A second name for the old file: a rewrite in place would change it too.
  const fs::path old_link = folder_ / "old";
  fs::create_hard_link(path, old_link);
  ASSERT_TRUE(write_cookie_file(path, "sid=new"));
  EXPECT_EQ(contents(path), "sid=new");
  EXPECT_EQ(contents(old_link), "sid=old-and-longer");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 2);
}

TEST_F(CookieFile, ReadsUpToTheFirstZeroByte) {
  const fs::path path = folder_ / "Cookie.ini";
  std::ofstream(path, std::ios::binary) << std::string("sid=1\0junk", 10);
  EXPECT_EQ(read_cookie_file(path), "sid=1");
  EXPECT_EQ(read_cookie_file(folder_ / "absent"), "");
  EXPECT_EQ(read_cookie_file({}), "");
}

TEST_F(CookieFile, AFolderThatCannotBeMadeWritesNothing) {
  const fs::path blocker = folder_ / "blocker";
  std::ofstream(blocker) << "a file where the folder should be";
  EXPECT_FALSE(write_cookie_file(blocker / "Cookie.ini", "sid=1"));
  EXPECT_FALSE(write_cookie_file({}, "sid=1"));
}

}  // namespace
}  // namespace mirevo
