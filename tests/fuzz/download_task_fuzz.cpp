// The tasks handed to the download engine, over any address a link or a share
// page could carry: the login's Cookie header goes only to an address whose
// host a standards parser reads as the service's web host or below its domain,
// with no user information; and the file name is always one that is safe to
// create: no "/", no leading dot, at most 249 bytes of UTF-8, no control or
// format character. The input is the address, then (after a line feed) the
// file name the share page gave.
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <QString>
#include <QUrl>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/charset.h"
#include "download/download_task.h"
#include "fuzz_check.h"

using namespace mirevo;

namespace {

constexpr std::string_view cookie_header = "Cookie: sid=login";

bool is_safe_name(const std::string& name) {
  if (name.size() > 249 || !is_utf8(name) || name.starts_with('.')) return false;
  if (name.find_first_of("/\\") != std::string::npos) return false;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
  const auto length = static_cast<std::int32_t>(name.size());
  for (std::int32_t at = 0; at < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, at, length, c);
    const auto type = u_charType(c);
    if (c < 0 || type == U_CONTROL_CHAR || type == U_FORMAT_CHAR) return false;
  }
  return true;
}

bool is_printable_ascii(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7f; });
}

// Below "u.115.com"'s domain, or that host itself, read the way QUrl reads it.
bool is_service_host(QString host) {
  host = host.toLower();
  if (host.endsWith('.')) host.chop(1);
  return host == QLatin1String("u.115.com") || host.endsWith(QLatin1String(".115.com"));
}

// The authority as written: from "//" to the first "/", "?" or "#".
std::string_view written_authority(std::string_view uri) {
  const std::size_t start = uri.find("//");
  if (start == std::string_view::npos) return {};
  const std::string_view rest = uri.substr(start + 2);
  return rest.substr(0, rest.find_first_of("/?#"));
}

void require_cookie_only_for_the_service(const DownloadTask& task) {
  const bool carries =
      std::find(task.headers.begin(), task.headers.end(), cookie_header) != task.headers.end();
  if (!carries) return;
  const QUrl url(QString::fromLatin1(task.uri.data(), static_cast<qsizetype>(task.uri.size())));
  FUZZ_REQUIRE(url.userInfo().isEmpty() && url.userName().isEmpty());
  FUZZ_REQUIRE(url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
  FUZZ_REQUIRE(is_service_host(url.host()));
  // Nothing in the authority another parser could read another way.
  FUZZ_REQUIRE(written_authority(task.uri).find_first_of("@\\%") == std::string_view::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t line_end = input.find('\n');
  const Text address(input.substr(0, line_end));
  const Text page_name(line_end == std::string_view::npos ? std::string_view{} : input.substr(line_end + 1));

  const DownloadTask plain = task_for_address(address, std::nullopt);
  FUZZ_REQUIRE(is_printable_ascii(plain.uri));
  FUZZ_REQUIRE(plain.out.empty() || is_safe_name(plain.out));
  FUZZ_REQUIRE(plain.headers.empty());

  const DownloadTask carried = task_for_address(address, Bytes(input));
  FUZZ_REQUIRE(is_printable_ascii(carried.uri));

  const ShareSource share{"http://u.115.com/file/abc", page_name, "sid=login", ServiceEndpoints{}};
  const DownloadTask mirror = task_for_mirror(address, share);
  FUZZ_REQUIRE(is_printable_ascii(mirror.uri) && mirror.uri == plain.uri);
  FUZZ_REQUIRE(mirror.out.empty() ? page_name.empty() && plain.out.empty() : is_safe_name(mirror.out));
  require_cookie_only_for_the_service(mirror);
  return 0;
}
