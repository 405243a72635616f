// What a download engine is handed: the exact bytes, a file name that is safe
// to create, the share login only where it belongs, and which addresses the
// engine may take at all.
#include "download/download_task.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/charset.h"
#include "support/case_names.h"

namespace mirevo {
namespace {

// One address and the URI expected for it. The expected text is pure ASCII, with the bytes outside
// it written as escapes.
struct UriCase {
  const char* name;
  std::string address;  // UTF-8 here, a program text for the call
  // Holds the raw bytes a link contained. Without a value the address counts as typed, and its
  // UTF-8 form is escaped instead.
  std::optional<Bytes> carried;
  std::string uri;
};
// GoogleTest finds this overload through the type's namespace. It keeps failure messages to the
// case name instead of a dump of the struct's bytes.
void PrintTo(const UriCase& c, std::ostream* os) { *os << c.name; }

class UriBytes : public ::testing::TestWithParam<UriCase> {};

// The address is first turned into program text, so a typed name has to be converted back before
// it is escaped. For example 中 is D6 D0 in program text, yet a typed address must give %E4%B8%AD.
TEST_P(UriBytes, EscapesTheBytesTheServerMustGet) {
  EXPECT_EQ(uri_bytes(gb18030_from_utf8(Utf8View(GetParam().address)), GetParam().carried), GetParam().uri);
}

// The two carried cases share one address and differ only in their bytes, which proves that the
// carried bytes decide the result. Hangul needs four-byte codes in GB18030, so the Korean case
// covers those too. A percent sign already in the address is left alone: %20 must not turn into
// %2520. A raw space becomes %20, and a line break becomes %0D%0A, so it cannot end a line early.
INSTANTIATE_TEST_SUITE_P(
    Cases, UriBytes,
    ::testing::Values(
        // The link carried GBK: the server stores the name in GBK.
        UriCase{"CarriedGbk", "http://x/中文.zip", Bytes("http://x/\xD6\xD0\xCE\xC4.zip"),
                "http://x/%D6%D0%CE%C4.zip"},
        UriCase{"CarriedUtf8", "http://x/中文.zip", Bytes("http://x/\xE4\xB8\xAD\xE6\x96\x87.zip"),
                "http://x/%E4%B8%AD%E6%96%87.zip"},
        // A typed address is UTF-8, whatever code page the program holds it in.
        UriCase{"TypedChinese", "http://x/中文.zip", std::nullopt, "http://x/%E4%B8%AD%E6%96%87.zip"},
        UriCase{"TypedKorean", "http://x.kr/한국.mp4", std::nullopt, "http://x.kr/%ED%95%9C%EA%B5%AD.mp4"},
        // Escapes already there are the server's business; spaces and
        // control bytes never reach the engine raw.
        UriCase{"EscapesKept", "http://x/a%20b.zip?q=1&r=%2F", std::nullopt, "http://x/a%20b.zip?q=1&r=%2F"},
        UriCase{"SpaceAndLineBreak", "http://x/a b\r\nc", std::nullopt, "http://x/a%20b%0D%0Ac"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The count is in copies, not bytes: 100 copies of 中 are 300 bytes, since that character takes
// three in UTF-8.
std::string repeated(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

// A name as it was received and what may be left of it on disk.
struct NameCase {
  const char* name;
  std::string given;
  // Empty when nothing usable remains. The cleaning invents no name itself; file_name_of and
  // task_for_mirror choose the replacement.
  std::string safe;
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class SafeFileName : public ::testing::TestWithParam<NameCase> {};

// Unwanted characters are dropped, not replaced, and leading dots go too. So "../../etc/passwd"
// loses its slashes to become "....etcpasswd", then its dots to become "etcpasswd". A dot hidden
// behind a zero-width character counts as leading as well. Text that is not valid UTF-8 gives an
// empty name, even if it begins with good characters.
TEST_P(SafeFileName, LeavesNoWayOutOfTheFolder) {
  EXPECT_EQ(safe_file_name(Utf8View(GetParam().given)), GetParam().safe);
}

// The long cases work out the 249-byte limit. ".pdf" takes 4 bytes and leaves 245 for the stem.
// With ".zip" the same 245 bytes hold 81 Chinese characters, 243 bytes, as an 82nd would need 246.
// Without an extension 83 of them fill the 249 exactly. An extension of 16 bytes, dot included, is
// still kept and leaves 233. A tail of 301 bytes after "a" is no extension, so the name is simply
// cut: 2 bytes for "a." and 247 more.
INSTANTIATE_TEST_SUITE_P(
    Cases, SafeFileName,
    ::testing::Values(NameCase{"Chinese", "报告 2009.rar", "报告 2009.rar"},
                      NameCase{"ParentFolders", "../../etc/passwd", "etcpasswd"},
                      NameCase{"Backslash", "a\\b", "ab"},
                      NameCase{"C0AndDelete", "a\tb\x7f\n.txt", "ab.txt"},
                      NameCase{"C1Control",
                               "a\xC2\x85"
                               "b",
                               "ab"},  // U+0085
                      NameCase{"Dot", ".", ""}, NameCase{"DotDot", "..", ""},
                      NameCase{"SlashesAndDots", "/../", ""}, NameCase{"OnlyDots", "...", ""},
                      NameCase{"NotUtf8", "caf\xE9", ""}, NameCase{"EncodedSurrogate", "a\xED\xA0\x80", ""},
                      // Never a hidden file: a shell's profile stays a plain download.
                      NameCase{"HiddenFile", ".bash_profile", "bash_profile"},
                      NameCase{"InnerDotsKept", "a..b.tar.gz", "a..b.tar.gz"},
                      // Characters that make a name read as another one.
                      NameCase{"RightToLeftOverride", "invoice\u202Efdp.exe", "invoicefdp.exe"},
                      NameCase{"BidiEmbeddingsAndIsolates", "\u2066a\u2069\u202Ab\u202C\u200Fc\u061C", "abc"},
                      NameCase{"ZeroWidthsAndByteOrderMark", "a\u200Bb\uFEFFc\u2060d\u200D.txt", "abcd.txt"},
                      NameCase{"SoftHyphen", "pay\u00ADpal.pdf", "paypal.pdf"},
                      NameCase{"LineAndParagraphSeparators", "a\u2028b\u2029c", "abc"},
                      NameCase{"OnlyFormatCharacters", "\u202E\u200B\uFEFF", ""},
                      NameCase{"DotBehindAZeroWidth", "\u200B.profile", "profile"},
                      // At most 249 bytes (aria2 adds ".aria2" for its control file), cut
                      // between characters, the extension kept.
                      NameCase{"LongestKept", repeated("a", 245) + ".pdf", repeated("a", 245) + ".pdf"},
                      NameCase{"LongAsciiKeepsItsExtension", repeated("a", 300) + ".pdf",
                               repeated("a", 245) + ".pdf"},
                      NameCase{"LongChineseCutBetweenCharacters", repeated("中", 100) + ".zip",
                               repeated("中", 81) + ".zip"},
                      NameCase{"LongWithoutExtension", repeated("中", 100) + "x", repeated("中", 83)},
                      NameCase{"LongEndIsNoExtension", "a." + repeated("b", 300), "a." + repeated("b", 247)},
                      NameCase{"LongExtensionOfSixteenBytes", repeated("a", 300) + "." + repeated("e", 15),
                               repeated("a", 233) + "." + repeated("e", 15)}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// There is no name field here: the test names are made from the addresses, so no two addresses may
// reduce to the same name.
struct FileNameCase {
  std::string address;  // UTF-8 here, a program text for the call
  std::string name;
};

class FileNameOf : public ::testing::TestWithParam<FileNameCase> {};

// Escaped bytes are decoded before the name is cleaned, so an escape cannot smuggle in what a
// plain character may not do. For example %2Ebashrc reads as ".bashrc" and ends as "bashrc".
TEST_P(FileNameOf, IsTheLastSegmentAsTheUserReadsIt) {
  EXPECT_EQ(file_name_of(gb18030_from_utf8(Utf8View(GetParam().address))), GetParam().name);
}

// The address cases show both encodings of one name: D6 D0 CE C4 is not valid UTF-8 and is read as
// GBK, while E4 B8 AD E6 96 87 is read as UTF-8. The query and fragment are cut off before the
// last slash is looked for, or "?name=/b.exe#c/d" would yield "d". A last segment of %2F..%2F
// decodes to "/../", of which nothing survives, so the plain name is used.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileNameOf,
    ::testing::Values(FileNameCase{"http://x/dir/中文.zip", "中文.zip"},
                      FileNameCase{"http://x/%D6%D0%CE%C4.zip", "中文.zip"},        // escaped GBK
                      FileNameCase{"http://x/%E4%B8%AD%E6%96%87.zip", "中文.zip"},  // escaped UTF-8
                      FileNameCase{"http://x/a.zip?name=/b.exe#c/d", "a.zip"},
                      // No name, or nothing of it safe: a plain one stands in, never the
                      // server's suggestion, which the engine would take as it comes.
                      FileNameCase{"http://x/dir/", "download"}, FileNameCase{"http://x", "download"},
                      FileNameCase{"http://x/%2E%2E", "download"},
                      FileNameCase{"http://x/%2F..%2F", "download"},
                      FileNameCase{"http://x/%E2%80%AE%E2%80%8B", "download"},
                      FileNameCase{"http://x/%2Ebashrc", "bashrc"},
                      FileNameCase{"http://x/report%E2%80%AEfdp.exe", "reportfdp.exe"}),
    [](const auto& param_info) { return mirevo::testing::name_from_text(param_info.param.address); });

// The display name in the magnet contains a slash, so reading it like a path would give "b". The
// output name must stay empty instead, and the URI must pass through unchanged.
TEST(TaskForAddress, AMagnetNamesNoFile) {
  const DownloadTask task = task_for_address("magnet:?xt=urn:btih:0123&dn=a/b", std::nullopt);
  EXPECT_EQ(task.uri, "magnet:?xt=urn:btih:0123&dn=a/b");
  EXPECT_EQ(task.out, "");
}

// A service address and a mirror address, with the answer to whether the login saved for the first
// may go to the second.
struct CookieCase {
  const char* web_root;
  const char* mirror;
  bool carries;
};
// This suite has no name generator, so its tests are only numbered. The printed pair is what
// identifies a failing case.
void PrintTo(const CookieCase& c, std::ostream* os) { *os << c.web_root << " -> " << c.mirror; }

class ServiceCookies : public ::testing::TestWithParam<CookieCase> {};

// Each case is checked twice, on the predicate and on the finished task, so the task builder
// cannot attach a cookie that the predicate refuses.
TEST_P(ServiceCookies, GoOnlyToTheServiceAndItsSubdomains) {
  ServiceEndpoints endpoints;
  // Only the web root differs from the default endpoints. It is the value from which the service's
  // domain is taken.
  endpoints.web_root = GetParam().web_root;
  EXPECT_EQ(may_carry_service_cookies(GetParam().mirror, endpoints), GetParam().carries);

  // The login must not be empty here: an empty one adds no header for any mirror, and the refused
  // cases would then prove nothing.
  const ShareSource share{"http://u.115.com/file/abc", "a.rar", "sid=good", endpoints};
  const DownloadTask task = task_for_mirror(GetParam().mirror, share);
  const std::vector<std::string> with_cookie{"Cookie: sid=good"};
  // The whole list is compared, so a refused mirror must get no header at all and an accepted one
  // exactly this single header.
  EXPECT_EQ(task.headers, GetParam().carries ? with_cookie : std::vector<std::string>{});
}

// For u.115.com the shared domain is 115.com, so cdn.115.com and a.b.115.com qualify. The match
// has to begin at a dot, which is why evil115.com fails. A numeric address must match whole:
// 1.127.0.0.1 ends in ".127.0.0.1" and would pass a plain suffix test. One trailing dot is ignored
// but two are refused, and a port must be digits no greater than 65535. An address that cannot be
// read strictly counts as foreign, so in doubt the login stays behind.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceCookies,
    ::testing::Values(CookieCase{"http://u.115.com", "http://u.115.com/dl/a", true},
                      CookieCase{"http://u.115.com", "https://cdn.115.com:8080/dl/a", true},
                      CookieCase{"http://u.115.com", "http://a.b.115.com/dl/a", true},
                      CookieCase{"http://u.115.com", "http://evil115.com/dl/a", false},
                      CookieCase{"http://u.115.com", "http://115.com.evil.org/dl/a", false},
                      CookieCase{"http://u.115.com", "http://mirror.example/dl/a", false},
                      CookieCase{"http://u.115.com", "http://u.115.com@evil.org/dl/a", false},
                      CookieCase{"http://u.115.com", "http://10.0.0.1/dl/a", false},
                      // User information: the host is after the last "@", and
                      // an address with any is refused, whatever its host.
                      CookieCase{"http://u.115.com", "http://u.115.com:80@evil.example/x", false},
                      CookieCase{"http://u.115.com", "http://cdn.115.com:@evil.example/x", false},
                      CookieCase{"http://u.115.com", "http://evil.example@u.115.com/x", false},
                      CookieCase{"http://u.115.com", "http://:@u.115.com/x", false},
                      CookieCase{"http://u.115.com", "http://a@b@cdn.115.com/x", false},
                      // "@" after the authority is only path, query or fragment.
                      CookieCase{"http://u.115.com", "http://cdn.115.com/dl/a@evil.example", true},
                      CookieCase{"http://u.115.com", "http://cdn.115.com/dl?to=a@evil.example", true},
                      CookieCase{"http://u.115.com", "http://cdn.115.com?@evil.example/", true},
                      CookieCase{"http://u.115.com", "http://cdn.115.com#@evil.example/", true},
                      // Ports: digits only.
                      CookieCase{"http://u.115.com", "http://u.115.com:80/dl/a", true},
                      CookieCase{"http://u.115.com", "http://u.115.com:8o/dl/a", false},
                      CookieCase{"http://u.115.com", "http://u.115.com:/dl/a", false},
                      CookieCase{"http://u.115.com", "http://u.115.com:+80/dl/a", false},
                      CookieCase{"http://u.115.com", "http://u.115.com:99999/dl/a", false},
                      CookieCase{"http://u.115.com", "http://u.115.com:80:80/dl/a", false},
                      // Case and the root's dot change no host.
                      CookieCase{"http://u.115.com", "HTTP://CDN.115.COM/dl/a", true},
                      CookieCase{"http://U.115.Com", "http://cdn.115.com/dl/a", true},
                      CookieCase{"http://u.115.com", "http://cdn.115.com./dl/a", true},
                      CookieCase{"http://u.115.com", "http://evil.example./dl/a", false},
                      CookieCase{"http://u.115.com", "http://cdn.115.com../dl/a", false},
                      // Backslashes, which some parsers take for "/".
                      CookieCase{"http://u.115.com", "http://evil.example\\@u.115.com/x", false},
                      CookieCase{"http://u.115.com", "http://u.115.com\\@evil.example/x", false},
                      CookieCase{"http://u.115.com", "http://u.115.com\\.evil.example/x", false},
                      // Escapes and characters outside host names.
                      CookieCase{"http://u.115.com", "http://%75.115.com/dl/a", false},
                      CookieCase{"http://u.115.com", "http://evil.example%2F.115.com/dl/a", false},
                      CookieCase{"http://u.115.com", "http://evil.example%40cdn.115.com/dl/a", false},
                      CookieCase{"http://u.115.com", "http://cdn.115.com\t/dl/a", false},
                      CookieCase{"http://u.115.com", "http:// cdn.115.com/dl/a", false},
                      CookieCase{"http://u.115.com", "ftp://u.115.com/dl/a", false},
                      CookieCase{"http://u.115.com", "//u.115.com/dl/a", false},
                      // IPv6 literals are addresses: no domain below them.
                      CookieCase{"http://u.115.com", "http://[::1]/dl/a", false},
                      CookieCase{"http://[::1]:8080", "http://[::1]:9000/dl/a", true},
                      CookieCase{"http://[::1]:8080", "http://[::2]/dl/a", false},
                      CookieCase{"http://[::ffff:1.2.3.4]", "http://1.2.3.4/dl/a", false},
                      CookieCase{"http://u.115.com", "http://[cdn.115.com]/dl/a", false},
                      // A service on an address has no domain: only that address.
                      CookieCase{"http://127.0.0.1:8080", "http://127.0.0.1:9000/dl/a", true},
                      CookieCase{"http://127.0.0.1:8080", "http://localhost:9000/dl/a", false},
                      CookieCase{"http://127.0.0.1:8080", "http://1.127.0.0.1/dl/a", false}));

// The mirror's own last segment is "x", so the expected output name can only have come from the
// share page.
TEST(TaskForMirror, ComesFromTheSharePageWithItsName) {
  ServiceEndpoints endpoints;
  endpoints.web_root = "http://u.115.com";
  // Page names are held as program text, while the task's output name is UTF-8. The Chinese name
  // therefore checks the conversion as well.
  const ShareSource share{"http://u.115.com/file/abc", gb18030_from_utf8("年度报告 2009.rar"), "", endpoints};
  const DownloadTask task = task_for_mirror("http://cdn.115.com/dl/x?t=1", share);
  EXPECT_EQ(task.uri, "http://cdn.115.com/dl/x?t=1");
  EXPECT_EQ(task.out, "年度报告 2009.rar");
  EXPECT_EQ(task.referer, "http://u.115.com/file/abc");
  // Only the presence of a user agent is fixed here, so its text can change without breaking this
  // test.
  EXPECT_FALSE(task.user_agent.empty());
  EXPECT_TRUE(task.headers.empty());  // no login saved, no Cookie header
}

// The name ".." cleans to nothing, so the last segment of the mirror address takes its place. The
// default endpoints have no influence, because the login is empty.
TEST(TaskForMirror, AnUnsafePageNameGivesWayToTheAddresss) {
  const ShareSource share{"http://u.115.com/file/abc", "..", "", ServiceEndpoints{}};
  EXPECT_EQ(task_for_mirror("http://cdn.115.com/dl/b.rar", share).out, "b.rar");
}

// Covers the order of choice for a mirror's file name: the page's name, then the address's, then a
// plain one.
struct MirrorNameCase {
  const char* name;
  std::string page_name;  // UTF-8 here, a program text for the call
  const char* mirror;
  std::string out;
};
// Prints the case name only, because the page names hold invisible characters that would garble a
// failure message.
void PrintTo(const MirrorNameCase& c, std::ostream* os) { *os << c.name; }

class MirrorName : public ::testing::TestWithParam<MirrorNameCase> {};

// Each source is cleaned before it is judged empty. A name that is only partly unsafe is still
// used, and just one with nothing left gives way to the next.
TEST_P(MirrorName, IsThePagesElseTheAddresssElseAPlainOne) {
  const ShareSource share{"http://u.115.com/file/abc", gb18030_from_utf8(Utf8View(GetParam().page_name)), "",
                          ServiceEndpoints{}};
  EXPECT_EQ(task_for_mirror(GetParam().mirror, share).out, GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MirrorName,
    ::testing::Values(MirrorNameCase{"HiddenPageName", ".bashrc", "http://cdn.115.com/dl/b.rar", "bashrc"},
                      MirrorNameCase{"NothingOfThePageNameLeft", "\u202E..", "http://cdn.115.com/dl/b.rar",
                                     "b.rar"},
                      MirrorNameCase{"NothingLeftOfEither", "\u202E..", "http://cdn.115.com/dl/", "download"},
                      // No name anywhere: never the server's suggestion.
                      MirrorNameCase{"NoNameAnywhere", "", "http://cdn.115.com/dl/", "download"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// An address and where it may go: to the engine, to the desktop, or nowhere.
struct RouteCase {
  const char* address;
  DownloadRoute route;
};
// Shows the address itself, as these tests have no names of their own.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.address; }

class RouteFor : public ::testing::TestWithParam<RouteCase> {};

// The scheme alone separates these cases, and its letter case does not count: "HTTPS" goes the
// same way as "https".
TEST_P(RouteFor, SendsOnlyWhatTheEngineCanFetch) {
  EXPECT_EQ(route_for(GetParam().address), GetParam().route);
}

// Whatever is not a listed scheme is refused, rather than handed to the desktop as a fallback.
// That matters for "file:" and for a bare path such as "/usr/bin/xterm", which the desktop might
// open or run. An empty address is refused in the same way.
INSTANTIATE_TEST_SUITE_P(Cases, RouteFor,
                         ::testing::Values(RouteCase{"http://x/a", DownloadRoute::engine},
                                           RouteCase{"HTTPS://x/a", DownloadRoute::engine},
                                           RouteCase{"ftp://x/a", DownloadRoute::engine},
                                           RouteCase{"sftp://x/a", DownloadRoute::engine},
                                           RouteCase{"magnet:?xt=urn:btih:0123", DownloadRoute::engine},
                                           RouteCase{"ed2k://|file|a.avi|1|0123|/", DownloadRoute::desktop},
                                           RouteCase{"thunder://QUFodHRwOi8vYVpa", DownloadRoute::desktop},
                                           RouteCase{"file:///etc/passwd", DownloadRoute::refused},
                                           RouteCase{"/usr/bin/xterm", DownloadRoute::refused},
                                           RouteCase{"", DownloadRoute::refused},
                                           RouteCase{"javascript:alert(1)", DownloadRoute::refused}));

// A browser's cookies for a url, and the addresses they may go with.
struct SiteCookieCase {
  const char* name;
  const char* address;  // the task's
  const char* url;      // the one the browser gave the cookies for
  // True only if the scheme and the whole host agree. Path and port play no part.
  bool carried;
};

// The addresses here are long and alike, so the case name tells more in a failure message.
void PrintTo(const SiteCookieCase& c, std::ostream* out) { *out << c.name; }

class CookiesBelongTo : public ::testing::TestWithParam<SiteCookieCase> {};

// The task's address comes first and the cookies' url second. The rule gives the same answer both
// ways round: a change between http and https is refused in either direction.
TEST_P(CookiesBelongTo, OnlyTheirOwnSite) {
  EXPECT_EQ(cookies_belong_to(GetParam().address, GetParam().url), GetParam().carried);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CookiesBelongTo,
    ::testing::Values(
        SiteCookieCase{"the_url_itself", "http://files.example.com/a.zip", "http://files.example.com/a.zip",
                       true},
        // Cookies know no ports, and host names no letter case.
        SiteCookieCase{"another_port_and_letter_case", "http://files.example.com:8080/b.zip",
                       "http://Files.Example.COM/a.zip", true},
        SiteCookieCase{"https_both", "https://files.example.com/a.zip", "https://files.example.com/", true},
        // A secure cookie must not travel in the clear, nor the other way.
        SiteCookieCase{"https_cookies_to_http", "http://files.example.com/a.zip",
                       "https://files.example.com/a.zip", false},
        SiteCookieCase{"http_cookies_to_https", "https://files.example.com/a.zip",
                       "http://files.example.com/a.zip", false},
        SiteCookieCase{"another_host_of_the_domain", "http://cdn.example.com/a.zip",
                       "http://files.example.com/a.zip", false},
        SiteCookieCase{"the_parent_domain", "http://example.com/a.zip", "http://files.example.com/a.zip",
                       false},
        SiteCookieCase{"a_longer_host", "http://files.example.com.evil.org/a", "http://files.example.com/",
                       false},
        // The user part is no host.
        SiteCookieCase{"a_user_part_before_another_host", "http://files.example.com@evil.org/a",
                       "http://files.example.com/", false},
        SiteCookieCase{"ftp", "ftp://files.example.com/a.zip", "ftp://files.example.com/a.zip", false},
        SiteCookieCase{"given_for_a_special_link", "http://files.example.com/a.zip",
                       "thunder://QUFodHRwOi8vZmlsZXMuZXhhbXBsZS5jb20vYS56aXBaWg==", false},
        SiteCookieCase{"a_magnet", "magnet:?xt=urn:btih:0123456789abcdef0123456789abcdef01234567",
                       "http://a/", false},
        SiteCookieCase{"no_host", "http:///a.zip", "http:///a.zip", false},
        SiteCookieCase{"nothing", "", "", false}),
    [](const ::testing::TestParamInfo<SiteCookieCase>& test) { return test.param.name; });

}  // namespace
}  // namespace mirevo
