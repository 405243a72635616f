#include "download/download_task.h"

#include <algorithm>
#include <array>

#include "core/charset.h"
#include "links/payload_code_page.h"
#include "links/schemes.h"
#include "web/request_headers.h"
#include "web/url.h"

namespace mirevo {
namespace {

constexpr std::array engine_schemes{std::string_view("http"), std::string_view("https"),
                                    std::string_view("ftp"), std::string_view("sftp"),
                                    std::string_view("magnet")};

std::string_view scheme_of(std::string_view address) {
  const auto colon = address.find(':');
  return colon == std::string_view::npos ? std::string_view{} : address.substr(0, colon);
}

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

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes a percent-escaped text spells; a "%" not followed by two hex digits stays.
Bytes percent_unescaped(std::string_view text) {
  Bytes out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        out += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    out += text[i];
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
  return !host.empty() &&
         std::all_of(host.begin(), host.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

// "u.115.com" -> "115.com": the service's own domain, below which its mirrors live.
std::string_view domain_of(std::string_view host) {
  if (is_ip_address(host) || std::count(host.begin(), host.end(), '.') < 2) return host;
  return host.substr(host.find('.') + 1);
}

}  // namespace

DownloadRoute route_for(std::string_view address) {
  const std::string_view scheme = scheme_of(address);
  const auto named = [&](std::string_view name) { return same_ignoring_case(name, scheme); };
  if (!scheme.empty() && std::any_of(engine_schemes.begin(), engine_schemes.end(), named)) {
    return DownloadRoute::engine;
  }
  return may_be_opened(address) ? DownloadRoute::desktop : DownloadRoute::refused;
}

std::string uri_bytes(std::string_view address, const std::optional<Bytes>& carried) {
  return percent_escaped(carried ? std::string_view(*carried) : std::string_view(utf8_from_gbk(address)));
}

std::string safe_file_name(std::string_view utf8_name) {
  std::string name;
  for (const char ch : utf8_name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f || ch == '/' || ch == '\\') continue;
    name += ch;
  }
  // C1 controls, U+0080 to U+009F, are C2 80 to C2 9F in UTF-8.
  for (std::size_t i = 0; i + 1 < name.size();) {
    const auto lead = static_cast<unsigned char>(name[i]);
    const auto next = static_cast<unsigned char>(name[i + 1]);
    if (lead == 0xc2 && next >= 0x80 && next <= 0x9f) {
      name.erase(i, 2);
    } else {
      ++i;
    }
  }
  if (name == "." || name == ".." || !is_utf8(name)) return {};
  return name;
}

std::string file_name_of(std::string_view address) {
  const std::string_view segment = last_path_segment(address);
  // The escapes spell bytes of one code page or the other, as a link's payload does.
  const Bytes spelled = percent_unescaped(segment);
  if (is_clean_text(spelled)) return safe_file_name(utf8_from_gbk(program_text_from_payload(spelled)));
  return safe_file_name(utf8_from_gbk(segment));
}

DownloadTask task_for_address(std::string_view address, const std::optional<Bytes>& carried) {
  DownloadTask task;
  task.uri = uri_bytes(address, carried);
  if (!starts_with_ignoring_case(address, "magnet:")) task.out = file_name_of(address);
  return task;
}

bool may_carry_service_cookies(std::string_view address, const ServiceEndpoints& endpoints) {
  const Text host = url_host(address);
  const Text web_host = url_host(endpoints.web_root);
  if (host.empty() || !is_plain_host(host)) return false;
  if (host == web_host) return true;
  const std::string_view domain = domain_of(web_host);
  return domain != web_host && host.size() > domain.size() && host.ends_with(domain) &&
         host[host.size() - domain.size() - 1] == '.';
}

DownloadTask task_for_mirror(std::string_view mirror, const ShareSource& share) {
  DownloadTask task;
  task.uri = uri_bytes(mirror, std::nullopt);
  task.out = safe_file_name(utf8_from_gbk(share.file_name));
  if (task.out.empty()) task.out = file_name_of(mirror);
  task.referer = uri_bytes(share.page, std::nullopt);
  task.user_agent = std::string(default_user_agent);
  if (!share.cookies.empty() && may_carry_service_cookies(mirror, share.endpoints)) {
    task.headers.push_back("Cookie: " + share.cookies);
  }
  return task;
}

}  // namespace mirevo
