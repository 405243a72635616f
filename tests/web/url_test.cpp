/*
 * Pins down how addresses and Set-Cookie values are taken apart. Four tables drive it: splitting
 * into host, path and port, naming an origin, three separate questions about https, and cutting a
 * cookie pair. Splitting accepts nearly any text and still gives an answer, while the origin
 * functions return empty text for whatever is not a plain http or https host. The same address can
 * therefore get different answers from different functions, and the tables record those
 * differences.
 */
#include "web/url.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/case_names.h"

namespace mirevo {
namespace {

struct UrlCase {
  const char* url;
  const char* host;
  // What url_host gives when its second argument is true: the port as written, even a lone colon,
  // but no default port added.
  const char* host_with_port;
  const char* path;
  int port;
};

// gtest finds this overload through the argument's namespace and prints the address when a row
// fails, not the raw bytes of the struct.
void PrintTo(const UrlCase& c, std::ostream* os) { *os << c.url; }

class UrlSplitting : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlSplitting, TakesTheAddressApart) {
  const UrlCase& c = GetParam();
  EXPECT_EQ(url_host(c.url), c.host);
  EXPECT_EQ(url_host(c.url, true), c.host_with_port);
  EXPECT_EQ(split_url(c.url).path, c.path);
  EXPECT_EQ(url_port(c.url), c.port);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlSplitting,
    ::testing::Values(UrlCase{"HTTP://Srv.Lan:8080/A/b", "srv.lan", "srv.lan:8080", "/A/b", 8080},
                      UrlCase{"Bare.Host", "bare.host", "bare.host", "/", 80},
                      UrlCase{"http://srv", "srv", "srv", "/", 80},
                      UrlCase{"http://srv/dl?a=1#top", "srv", "srv", "/dl?a=1#top", 80},
                      UrlCase{"http://srv?a=1", "srv?a=1", "srv?a=1", "/", 80},
                      UrlCase{"ftp://srv/x", "ftp", "ftp:", "//srv/x", 0},
                      UrlCase{"http://srv/https-guide", "srv", "srv", "/https-guide", 443},
                      UrlCase{"https://srv", "srv", "srv", "/", 443},
                      UrlCase{"hTTpS://Srv.Lan/Path/To", "srv.lan", "srv.lan", "/Path/To", 443},
                      UrlCase{"http://srv:81", "srv", "srv:81", "/", 81},
                      UrlCase{"http://srv:", "srv", "srv:", "/", 0}, UrlCase{"", "", "", "/", 80},
                      // A host whose name also occurs in the scheme: the path still starts after it.
                      UrlCase{"http://t/x", "t", "t", "/x", 80}, UrlCase{"https://s/p", "s", "s", "/p", 443}),
    [](const auto& param_info) { return testing::name_from_text(param_info.param.url); });

struct OriginCase {
  const char* name;
  const char* url;
  const char* origin;  // empty: no plain host, so nothing may be shared with it
  const char* host;
};

void PrintTo(const OriginCase& c, std::ostream* os) { *os << c.url; }

class UrlOrigin : public ::testing::TestWithParam<OriginCase> {};

TEST_P(UrlOrigin, NamesOnlyPlainHosts) {
  EXPECT_EQ(origin_of(GetParam().url), GetParam().origin);
  EXPECT_EQ(plain_host_of(GetParam().url), GetParam().host);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, UrlOrigin,
    ::testing::Values(OriginCase{"DefaultPortOfHttp", "http://Srv.Lan/x", "http://srv.lan:80", "srv.lan"},
                      OriginCase{"DefaultPortOfHttps", "HTTPS://srv/x", "https://srv:443", "srv"},
                      OriginCase{"WrittenPort", "http://srv:8080/x", "http://srv:8080", "srv"},
                      OriginCase{"HttpsInThePathIsNoScheme", "http://srv/https-guide", "http://srv:80",
                                 "srv"},
                      OriginCase{"UserInformation", "http://srv:pw@evil.example/", "", ""},
                      OriginCase{"AtSignAlone", "http://srv@evil.example/", "", ""},
                      OriginCase{"PortThatIsNoNumber", "http://srv:8o/", "", ""},
                      OriginCase{"PercentEncodedHost", "http://%73rv/", "", ""},
                      OriginCase{"OtherScheme", "ftp://srv/", "", ""},
                      OriginCase{"NoScheme", "srv/x", "", ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct SecureCase {
  const char* name;
  const char* url;
  // True for the scheme alone, in either letter case.
  bool https_scheme;
  bool tls;
  // The loosest of the three: https without the colon and slashes is enough.
  bool port_443;
};

void PrintTo(const SecureCase& c, std::ostream* os) { *os << c.url; }

class SecureAddress : public ::testing::TestWithParam<SecureCase> {};

TEST_P(SecureAddress, EachQuestionHasItsOwnAnswer) {
  EXPECT_EQ(has_https_scheme(GetParam().url), GetParam().https_scheme);
  EXPECT_EQ(asks_for_tls(GetParam().url), GetParam().tls);
  EXPECT_EQ(defaults_to_port_443(GetParam().url), GetParam().port_443);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, SecureAddress,
    ::testing::Values(SecureCase{"HttpsScheme", "HTTPS://srv/", true, true, true},
                      SecureCase{"PlainScheme", "http://srv/", false, false, false},
                      SecureCase{"HttpsAddressInTheQuery", "http://srv/?to=https://x", false, true, true},
                      SecureCase{"HttpsInThePath", "http://srv/https-guide", false, false, true},
                      SecureCase{"BareHost", "srv", false, false, false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

struct PairCase {
  const char* set_cookie_value;
  const char* pair;
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.set_cookie_value; }

class CookiePair : public ::testing::TestWithParam<PairCase> {};

TEST_P(CookiePair, KeepsWhatComesBeforeTheFirstSemicolon) {
  EXPECT_EQ(cookie_pair(GetParam().set_cookie_value), GetParam().pair);
}

// A value without a semicolon comes back whole, and one that starts with a semicolon gives empty
// text.
INSTANTIATE_TEST_SUITE_P(Values, CookiePair,
                         ::testing::Values(PairCase{"sid=ab12; path=/; HttpOnly", "sid=ab12"},
                                           PairCase{"sid=ab12", "sid=ab12"}, PairCase{"", ""},
                                           PairCase{";x", ""}),
                         [](const auto& param_info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // cookie text cannot serve as it is.
                           return testing::name_from_text(param_info.param.set_cookie_value);
                         });

}  // namespace
}  // namespace mirevo
