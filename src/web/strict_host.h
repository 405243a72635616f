#pragma once
// The host of an address as a standards parser reads it, for decisions that a
// second reading must not overturn: where a login may be sent. The plain
// splitter of url.h reads "http://a.com:80@b.org/" as going to a.com; every
// HTTP client sends it to b.org.
#include <string_view>

#include "core/text.h"

namespace mirevo {

// The lower-case host of an http or https address (without the brackets of an
// IPv6 literal), when its authority can be read only one way: no user
// information, no percent escape, backslash or other character outside a host
// name, and a port, when written, of digits only. Empty otherwise.
Text strict_http_host(std::string_view address);

}  // namespace mirevo
