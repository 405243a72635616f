#include "web/url.h"

#include <gtest/gtest.h>

namespace mirevo {
namespace {

struct UrlCase {
  const char* url;
  const char* host;
  const char* host_with_port;
  const char* path;
  int port;
};

class UrlSplitting : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlSplitting, TakesTheAddressApart) {
  const UrlCase& c = GetParam();
  EXPECT_EQ(url_host(c.url), c.host);
  EXPECT_EQ(url_host(c.url, true), c.host_with_port);
  EXPECT_EQ(url_path(c.url), c.path);
  EXPECT_EQ(url_port(c.url), c.port);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlSplitting,
    ::testing::Values(UrlCase{"HTTP://Srv.Lan:8080/A/b", "srv.lan", "srv.lan:8080", "/A/b", 8080},
                      UrlCase{"Bare.Host", "bare.host", "bare.host", "/", 80},
                      UrlCase{"http://srv", "srv", "srv", "/", 80},
                      UrlCase{"http://srv/dl?a=1#top", "srv", "srv", "/dl?a=1#top", 80},
                      UrlCase{"http://srv?a=1", "srv?a=1", "srv?a=1", "/", 80},
                      UrlCase{"http://user:pw@srv.lan/x", "user", "user:pw@srv.lan", "/x", 0},
                      UrlCase{"http://user:8080x@srv.lan/x", "user", "user:8080x@srv.lan", "/x", 8080},
                      UrlCase{"ftp://srv/x", "ftp", "ftp:", "//srv/x", 0},
                      UrlCase{"http://srv/https-guide", "srv", "srv", "/https-guide", 443},
                      UrlCase{"https://srv", "srv", "srv", "/", 443},
                      UrlCase{"hTTpS://Srv.Lan/Path/To", "srv.lan", "srv.lan", "/Path/To", 443},
                      UrlCase{"http://srv:81", "srv", "srv:81", "/", 81},
                      UrlCase{"http://srv:", "srv", "srv:", "/", 0}, UrlCase{"", "", "", "/", 80}));

struct PairCase {
  const char* set_cookie_value;
  const char* pair;
};

class CookiePair : public ::testing::TestWithParam<PairCase> {};

TEST_P(CookiePair, KeepsWhatComesBeforeTheFirstSemicolon) {
  EXPECT_EQ(cookie_pair(GetParam().set_cookie_value), GetParam().pair);
}

INSTANTIATE_TEST_SUITE_P(Values, CookiePair,
                         ::testing::Values(PairCase{"sid=ab12; path=/; HttpOnly", "sid=ab12"},
                                           PairCase{"sid=ab12", "sid=ab12"}, PairCase{"", ""},
                                           PairCase{";x", ""}));

}  // namespace
}  // namespace mirevo
