// Cookies from outside: Set-Cookie lines of any response header text, through
// the process-wide store, and any cookie file. Whatever comes back to be sent
// in a Cookie header must hold no control character.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "share/cookie_file.h"
#include "web/cookie_store.h"
#include "web/http_test_support.h"
#include "web/response_cookies.h"

using namespace mirevo;

namespace {

const std::filesystem::path& scratch_file() {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("mirevo-cookies-fuzz-" + std::to_string(getpid()));
  return path;
}

void check_cookie_file(std::string_view bytes) {
  {
    std::ofstream out(scratch_file(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  const Text cookie_text = read_cookie_file(scratch_file());
  FUZZ_REQUIRE(!has_control_character(cookie_text));
  FUZZ_REQUIRE(cookie_text.size() <= largest_cookie_file);
  // What is kept is the file's text itself, never a repaired one.
  if (!cookie_text.empty()) FUZZ_REQUIRE(bytes.substr(0, cookie_text.size()) == cookie_text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view header_text(reinterpret_cast<const char*>(data), size);
  clear_cookie_store_for_tests();

  for (const Text& value : set_cookie_values(header_text)) {
    FUZZ_REQUIRE(!has_control_character(value));
    cookie_store::take_set_cookie("http://u.115.com/file/x", value);
  }
  FUZZ_REQUIRE(!has_control_character(harvest_cookies(header_text)));
  FUZZ_REQUIRE(!has_control_character(cookie_store::cookies_for("http://u.115.com/")));

  check_cookie_file(header_text);
  return 0;
}
