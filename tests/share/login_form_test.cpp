/*
 * Checks the body of the login request and the service addresses that go into it. ServiceEndpoints
 * holds a web root and a login URL, either built in or taken from the environment, and derives the
 * host, cookie domain and encoded return addresses. login_form_body joins those with the trimmed
 * and encoded account and password.
 */
#include "share/login_form.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/charset.h"
#include "links/recognised_link.h"
#include "share/service_endpoints.h"

namespace mirevo {
namespace {

struct EncodeCase {
  Text bytes;
  Text expected;
};

void PrintTo(const EncodeCase& c, std::ostream* out) { *out << '"' << c.bytes << '"'; }

class FormEncode : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(FormEncode, EncodesLikeABrowserForm) { EXPECT_EQ(form_encode(GetParam().bytes), GetParam().expected); }

// A space becomes "+", so a real "+" must become %2B to stay distinct. Encoding goes byte by byte:
// the two bytes of one Chinese character give %D6%D0. The "~" is escaped too, while "*-._" stay as
// they are.
INSTANTIATE_TEST_SUITE_P(Cases, FormEncode,
                         ::testing::Values(EncodeCase{"", ""}, EncodeCase{"Az09*-._", "Az09*-._"},
                                           EncodeCase{"a b", "a+b"},
                                           EncodeCase{"p&ss=w+d%", "p%26ss%3Dw%2Bd%25"},
                                           EncodeCase{"http://www.115.com", "http%3A%2F%2Fwww.115.com"},
                                           EncodeCase{"\xD6\xD0~", "%D6%D0%7E"}));

TEST(LoginForm, DefaultServiceAddresses) {
  const ServiceEndpoints endpoints;
  EXPECT_EQ(endpoints.web_host(), "u.115.com");
  EXPECT_EQ(recognised_prefixes(endpoints.web_root)[share_page_entry - 1], "http://u.115.com/file/");
  EXPECT_EQ(endpoints.cookie_domain(), "u.115.com");
  EXPECT_EQ(endpoints.login_url, "https://passport.115.com/?ac=login");
  EXPECT_EQ(endpoints.back_value(), "http%3A%2F%2Fwww.115.com");
  EXPECT_EQ(endpoints.goto_value(), "http%3A%2F%2Fu.115.com");
}

TEST(LoginForm, TrimsAndEncodesAccountAndPassword) {
  // A full-width space in code page 936. It is trimmed like an ASCII space, while the space inside
  // the password survives as "+".
  const Text wide_space = "\xA1\xA1";
  EXPECT_EQ(login_form_body(" user@example.com" + wide_space, " a&b=c d ", ServiceEndpoints{}),
            "login%5Baccount%5D=user%40example.com&login%5Bpasswd%5D=a%26b%3Dc+d"
            "&login%5Btime%5D=on&back=http%3A%2F%2Fwww.115.com&goto=http%3A%2F%2Fu.115.com");
}

TEST(LoginForm, EnvironmentPointsTheProgramElsewhere) {
  setenv("MIREVO_WEB_ROOT", "http://127.0.0.1:8115/", 1);
  setenv("MIREVO_LOGIN_URL", "http://127.0.0.1:8116/?ac=login", 1);
  const ServiceEndpoints endpoints = ServiceEndpoints::from_environment();
  unsetenv("MIREVO_WEB_ROOT");
  unsetenv("MIREVO_LOGIN_URL");
  EXPECT_EQ(endpoints.web_root, "http://127.0.0.1:8115");
  EXPECT_EQ(endpoints.web_host(), "127.0.0.1:8115");
  EXPECT_EQ(recognised_prefixes(endpoints.web_root)[share_page_entry - 1], "http://127.0.0.1:8115/file/");
  EXPECT_EQ(endpoints.login_url, "http://127.0.0.1:8116/?ac=login");
  EXPECT_EQ(endpoints.goto_value(), "http%3A%2F%2F127.0.0.1%3A8115");
}

TEST(LoginForm, AnOverrideThatIsNoWebAddressIsIgnored) {
  // One value has the wrong scheme and the other has no host. Each falls back to its own default.
  setenv("MIREVO_WEB_ROOT", "file:///etc", 1);
  setenv("MIREVO_LOGIN_URL", "https://", 1);
  const ServiceEndpoints endpoints = ServiceEndpoints::from_environment();
  unsetenv("MIREVO_WEB_ROOT");
  unsetenv("MIREVO_LOGIN_URL");
  EXPECT_EQ(endpoints.web_root, "http://u.115.com");
  EXPECT_EQ(endpoints.login_url, "https://passport.115.com/?ac=login");
}

}  // namespace
}  // namespace mirevo
