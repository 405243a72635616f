#pragma once
// "Cookie.ini": the login cookies kept between runs, one line of cookie text
// ("name=value; name=value") without line break or terminator. It lives in the
// user's own cache folder, readable by the user alone.
#include <cstddef>
#include <filesystem>
#include <string_view>

#include "core/text.h"

namespace mirevo {

// $XDG_CACHE_HOME/mirevo/Cookie.ini, else ~/.cache/mirevo/Cookie.ini; empty
// when the user has no home folder, and then no cookies are kept.
std::filesystem::path default_cookie_file_path();

// A login's cookie text is a few hundred bytes; a larger file is no cookie
// file of ours and is not sent anywhere.
inline constexpr std::size_t largest_cookie_file = std::size_t{4} * 1024;

// The file's bytes up to the first zero byte; empty when it cannot be read,
// when it is larger than the cap, or when the text holds a control character
// (a CR or LF would start a header line of its own in the Cookie header).
Text read_cookie_file(const std::filesystem::path& path);

// Replaces the whole file through a temporary file in the same folder, so a
// crash leaves the old file or the new one, never half of one. The folder is
// made with mode 0700 and the file gets 0600. False when nothing was written.
bool write_cookie_file(const std::filesystem::path& path, std::string_view cookie_text);

}  // namespace mirevo
