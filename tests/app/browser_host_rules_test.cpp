// The browser host's rules that need no process: which address the browser's
// cookies may go to, and which displays a window of the session may show on.
#include <gtest/gtest.h>

#include "app/host_download.h"
#include "app/host_window.h"

namespace mirevo::browser {
namespace {

struct CookieCase {
  const char* name;
  const char* address;  // the task's
  const char* url;      // the one the browser gave the cookies for
  bool carried;
};

void PrintTo(const CookieCase& c, std::ostream* out) { *out << c.name; }

class CookieTest : public ::testing::TestWithParam<CookieCase> {};

TEST_P(CookieTest, GoOnlyToTheirOwnHost) {
  EXPECT_EQ(cookies_belong_to(GetParam().address, GetParam().url), GetParam().carried);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CookieTest,
    ::testing::Values(
        CookieCase{"the_url_itself", "http://files.example.com/a.zip", "http://files.example.com/a.zip",
                   true},
        // Cookies know no ports, and host names no letter case.
        CookieCase{"another_port_and_letter_case", "http://files.example.com:8080/b.zip",
                   "http://Files.Example.COM/a.zip", true},
        CookieCase{"https_both", "https://files.example.com/a.zip", "https://files.example.com/", true},
        // A secure cookie must not travel in the clear, nor the other way.
        CookieCase{"https_cookies_to_http", "http://files.example.com/a.zip",
                   "https://files.example.com/a.zip", false},
        CookieCase{"http_cookies_to_https", "https://files.example.com/a.zip",
                   "http://files.example.com/a.zip", false},
        CookieCase{"another_host_of_the_domain", "http://cdn.example.com/a.zip",
                   "http://files.example.com/a.zip", false},
        CookieCase{"the_parent_domain", "http://example.com/a.zip", "http://files.example.com/a.zip", false},
        CookieCase{"a_longer_host", "http://files.example.com.evil.org/a", "http://files.example.com/",
                   false},
        // The user part is no host.
        CookieCase{"a_user_part_before_another_host", "http://files.example.com@evil.org/a",
                   "http://files.example.com/", false},
        CookieCase{"ftp", "ftp://files.example.com/a.zip", "ftp://files.example.com/a.zip", false},
        CookieCase{"given_for_a_special_link", "http://files.example.com/a.zip",
                   "thunder://QUFodHRwOi8vZmlsZXMuZXhhbXBsZS5jb20vYS56aXBaWg==", false},
        CookieCase{"a_magnet", "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567", "http://a/",
                   false},
        CookieCase{"no_host", "http:///a.zip", "http:///a.zip", false}, CookieCase{"nothing", "", "", false}),
    [](const ::testing::TestParamInfo<CookieCase>& test) { return test.param.name; });

struct DisplayCase {
  const char* name;
  const char* qpa_platform;
  const char* x_display;
  const char* wayland_display;
  QStringList displays;
};

void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.name; }

class DisplayTest : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayTest, NamesTheDisplaysTheWindowMayShowOn) {
  const DisplayCase& c = GetParam();
  EXPECT_EQ(window_displays(c.qpa_platform, c.x_display, c.wayland_display), c.displays);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DisplayTest,
    ::testing::Values(
        DisplayCase{"x11", "", ":0.0", "", {"x::0"}},
        DisplayCase{"wayland_then_xwayland", "", ":1", "wayland-1", {"wayland:wayland-1", "x::1"}},
        DisplayCase{"platform_named", "xcb", ":2", "wayland-1", {"x::2"}},
        DisplayCase{
            "platforms_with_options", "wayland-egl;xcb:nograb", ":0", "", {"wayland:wayland-0", "x::0"}},
        DisplayCase{"offscreen", "offscreen", "", "", {"offscreen"}},
        DisplayCase{"no_display", "", "", "", {}}),
    [](const ::testing::TestParamInfo<DisplayCase>& test) { return test.param.name; });

}  // namespace
}  // namespace mirevo::browser
