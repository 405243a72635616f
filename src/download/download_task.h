#pragma once
// What a download engine is given for one address: the exact bytes the server
// must be asked for, the name the file is saved under and the headers the
// download needs. Built the same way for the window and the command line.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "core/utf8.h"
#include "share/service_endpoints.h"

namespace mirevo {

// Whether a request to `url` may carry a task's Cookie header.
using CookieScope = std::function<bool(std::string_view url)>;

struct DownloadTask {
  std::string uri;                   // ASCII only: other bytes are percent-escaped
  std::string out;                   // UTF-8 file name; empty leaves the choice to the engine
  std::string referer;               // empty: none
  std::string user_agent;            // empty: the engine's own
  std::vector<std::string> headers;  // "Name: value"
  // Where the Cookie header may go as redirects lead on; unset: only to the
  // site of `uri` itself (cookies_belong_to).
  CookieScope cookie_scope;
};

// How an address can be downloaded.
enum class DownloadRoute {
  engine,   // http, https, ftp, sftp, magnet: the download engine fetches it
  desktop,  // ed2k and the special links: only the desktop's programs know them
  refused,  // anything else (file:, a program path): never opened
};
DownloadRoute route_for(std::string_view address);

// A program text as the server must receive it: `carried` when the address
// came out of a link (the bytes the link carried, in its own code page), else
// the text's UTF-8. Bytes outside printable ASCII are percent-escaped.
std::string uri_bytes(std::string_view address, const std::optional<Bytes>& carried);

// A file name as the user reads it, made safe to create and to read: no "/"
// or "\\", no control, format (bidi, zero-width) or line-separating character,
// no leading dot (never hidden, never "." or ".."), at most 249 bytes (room for
// the engine's ".aria2" control file within 255), cut on a
// character boundary before a short extension. Empty when the name is not
// UTF-8 or nothing safe is left. The name is UTF-8.
std::string safe_file_name(Utf8View name_given);

// The address's last path segment as UTF-8 text, percent escapes turned back
// when they spell UTF-8 or GBK text, made safe; "download" when there is none
// or nothing safe is left of it.
std::string file_name_of(std::string_view address);

// The task for an ordinary or decoded address.
DownloadTask task_for_address(std::string_view address, const std::optional<Bytes>& carried);

// What the window knows of the share page a mirror address came from.
struct ShareSource {
  Text page;       // the share page's address
  Text file_name;  // from the page's facts
  Text cookies;    // the saved login, "name=value; ..."
  ServiceEndpoints endpoints;
};

// A mirror of a share page: the login's cookies only when the mirror lives on
// the service's web host or below the service's domain; the share page as the
// referrer; the file named as the page names it, else as the address does.
DownloadTask task_for_mirror(std::string_view mirror, const ShareSource& share);

// Whether a request to `address` may carry the service's login cookies.
bool may_carry_service_cookies(std::string_view address, const ServiceEndpoints& endpoints);

// Whether cookies a browser holds for `url` may go with a request to
// `address`: both http or both https, on the same host as the strict reading
// finds it (ports aside, as cookies know none). Anything else gets none.
bool cookies_belong_to(std::string_view address, std::string_view url);

}  // namespace mirevo
