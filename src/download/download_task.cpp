#include "download/download_task.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

#include "core/charset.h"
#include "links/escapes.h"
#include "links/payload_code_page.h"
#include "links/schemes.h"
#include "web/request_headers.h"
#include "web/strict_host.h"
#include "web/url.h"

namespace mirevo {
namespace {

bool is_printable_ascii(unsigned char c) { return c > 0x20 && c < 0x7f; }

std::string percent_escaped(std::string_view bytes) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (is_printable_ascii(c)) {
      out += ch;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0x0f];
    }
  }
  return out;
}

// The segment after the last "/" of the path, without query or fragment.
std::string_view last_path_segment(std::string_view address) {
  const auto end = address.find_first_of("?#");
  std::string_view path = address.substr(0, end);
  const auto authority = path.find("://");
  if (authority == std::string_view::npos) return {};
  path.remove_prefix(authority + 3);
  const auto slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
}

bool is_ip_address(std::string_view host) {
  if (host.find(':') != std::string_view::npos) return true;  // IPv6
  return !host.empty() &&
         std::all_of(host.begin(), host.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

// "u.115.com" -> "115.com": the service's own domain, below which its mirrors live.
std::string_view domain_of(std::string_view host) {
  if (is_ip_address(host) || std::count(host.begin(), host.end(), '.') < 2) return host;
  return host.substr(host.find('.') + 1);
}

// "cdn.115.com." is "cdn.115.com" written in full.
std::string_view without_root_dot(std::string_view host) {
  return host.ends_with('.') ? host.substr(0, host.size() - 1) : host;
}

// What a name given for a file becomes when cleaning leaves nothing of it.
constexpr std::string_view default_file_name = "download";

// Linux file systems refuse names over 255 bytes, and aria2 keeps a control
// file beside the download named <name>.aria2: a longer name fails there.
constexpr std::size_t longest_file_name = 255 - std::string_view(".aria2").size();
// Past this (in bytes, dot included) the end of a name is no extension.
constexpr std::size_t longest_kept_extension = 16;

// Path separators, controls (C0, DEL, C1), format characters (bidi controls,
// zero widths, the soft hyphen) and line or paragraph separators: a name with
// one of them opens another folder, breaks a line, or reads as another name
// ("invoice\u202Efdp.exe" shows as "invoiceexe.pdf").
bool is_kept_in_names(UChar32 c) {
  if (c == '/' || c == '\\') return false;
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return false;
    default:
      return true;
  }
}

bool is_continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

// Cut to the longest name on a character boundary, keeping a short extension.
std::string shortened(std::string name) {
  if (name.size() <= longest_file_name) return name;
  const std::size_t dot = name.rfind('.');
  const bool has_extension =
      dot != std::string::npos && dot > 0 && name.size() - dot <= longest_kept_extension;
  const std::string extension = has_extension ? name.substr(dot) : std::string{};
  std::size_t cut = longest_file_name - extension.size();
  while (cut > 0 && is_continuation_byte(name[cut])) --cut;
  name.resize(cut);
  return name + extension;
}

}  // namespace

DownloadRoute route_for(std::string_view address) {
  if (engine_fetches(address)) return DownloadRoute::engine;
  return may_be_opened(address) ? DownloadRoute::desktop : DownloadRoute::refused;
}

std::string uri_bytes(std::string_view address, const std::optional<Bytes>& carried) {
  return percent_escaped(carried ? std::string_view(*carried)
                                 : std::string_view(utf8_from_gb18030(address).bytes()));
}

std::string safe_file_name(Utf8View name_given) {
  const std::string_view utf8_name = name_given.bytes();
  if (!is_utf8(utf8_name)) return {};
  std::string name;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8_name.data());
  const auto length = static_cast<std::int32_t>(utf8_name.size());
  for (std::int32_t at = 0; at < length;) {
    const std::int32_t start = at;
    UChar32 c = 0;
    U8_NEXT(bytes, at, length, c);
    if (c < 0) return {};
    if (is_kept_in_names(c)) name.append(utf8_name.substr(start, at - start));
  }
  // A leading dot hides the file, and "." and ".." are no files at all.
  name.erase(0, name.find_first_not_of('.'));
  return shortened(std::move(name));
}

std::string file_name_of(std::string_view address) {
  const std::string_view segment = last_path_segment(address);
  // The escapes spell bytes of one code page or the other, as a link's payload does.
  const Bytes spelled = percent_unescaped(segment);
  const std::string name = is_clean_text(spelled)
                               ? safe_file_name(utf8_from_gb18030(program_text_from_payload(spelled)))
                               : safe_file_name(utf8_from_gb18030(segment));
  // Never left to the engine, which would take the server's suggested name
  // as it comes (".bashrc", a bidi control, 300 bytes).
  return name.empty() ? std::string(default_file_name) : name;
}

DownloadTask task_for_address(std::string_view address, const std::optional<Bytes>& carried) {
  DownloadTask task;
  task.uri = uri_bytes(address, carried);
  if (!starts_with_ignoring_case(address, "magnet:")) task.out = file_name_of(address);
  return task;
}

bool may_carry_service_cookies(std::string_view address, const ServiceEndpoints& endpoints) {
  // The host of what the engine is given, read as every HTTP client reads it.
  const Text host_read = strict_http_host(uri_bytes(address, std::nullopt));
  const Text web_host_read = strict_http_host(endpoints.web_root);
  const std::string_view host = without_root_dot(host_read);
  const std::string_view web_host = without_root_dot(web_host_read);
  if (host.empty() || web_host.empty()) return false;
  if (host == web_host) return true;
  const std::string_view domain = domain_of(web_host);
  return domain != web_host && host.size() > domain.size() && host.ends_with(domain) &&
         host[host.size() - domain.size() - 1] == '.';
}

bool cookies_belong_to(std::string_view address, std::string_view url) {
  const Text host = strict_http_host(address);
  return !host.empty() && host == strict_http_host(url) && has_https_scheme(address) == has_https_scheme(url);
}

DownloadTask task_for_mirror(std::string_view mirror, const ShareSource& share) {
  DownloadTask task;
  task.uri = uri_bytes(mirror, std::nullopt);
  task.out = safe_file_name(utf8_from_gb18030(share.file_name));
  if (task.out.empty()) task.out = file_name_of(mirror);
  task.referer = uri_bytes(share.page, std::nullopt);
  task.user_agent = std::string(default_user_agent);
  if (!share.cookies.empty() && may_carry_service_cookies(mirror, share.endpoints)) {
    task.headers.push_back("Cookie: " + share.cookies);
    task.cookie_scope = [endpoints = share.endpoints](std::string_view url) {
      return may_carry_service_cookies(url, endpoints);
    };
  }
  return task;
}

}  // namespace mirevo
