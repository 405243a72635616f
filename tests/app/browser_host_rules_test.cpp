// The browser host's rule that needs no process: which displays a window of
// the session may show on.
#include <gtest/gtest.h>

#include "app/host_window.h"

namespace mirevo::browser {
namespace {

// Each table row gives window_displays a platform setting, an X display and a Wayland display, and
// the one parameterized test compares the returned list with the row's. Order counts: Wayland
// comes before X when both are usable. An X name loses its screen number, so ":0.0" becomes
// "x::0".
struct DisplayCase {
  const char* name;
  const char* qpa_platform;
  const char* x_display;
  const char* wayland_display;
  QStringList displays;
};

// gtest calls this to describe a failing row by its name instead of dumping its bytes.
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
