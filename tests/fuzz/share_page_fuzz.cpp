// The share-page reader over any page the service (or anyone on the plain
// http path) could send: the page is decoded as the resolver decodes it, and
// the facts must be cut where the markers say.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/charset.h"
#include "fuzz_check.h"
#include "share/share_page.h"
#include "share/text_between.h"
#include "web/response_text.h"

using namespace mirevo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Text expired_marker = gb18030_from_utf8("该文件的分享到期了");
  static const Text missing_marker = gb18030_from_utf8("提取码不存在");
  const Text page = program_text_of_page(std::string_view(reinterpret_cast<const char*>(data), size));
  const SharePage facts = read_share_page(page);

  const bool expired = find_in_text(page, expired_marker) != -1;
  const bool missing = !expired && find_in_text(page, missing_marker) != -1;
  FUZZ_REQUIRE((facts.state == ShareState::expired) == expired);
  FUZZ_REQUIRE((facts.state == ShareState::missing) == missing);
  if (expired || missing) {
    FUZZ_REQUIRE(facts.file_name.empty() && facts.file_size.empty() && facts.upload_time.empty());
    FUZZ_REQUIRE(facts.query_address.empty());
    return 0;
  }
  // Each fact ends at the first closing quote after its marker.
  FUZZ_REQUIRE(find_in_text(facts.file_name, "'") == -1);
  FUZZ_REQUIRE(find_in_text(facts.file_size, "'") == -1);
  FUZZ_REQUIRE(find_in_text(facts.upload_time, "\"") == -1);
  const bool has_query_block = !text_between(page, "$.ajax({", "success: function(r)").empty();
  FUZZ_REQUIRE((facts.state == ShareState::served) == has_query_block);
  if (facts.state != ShareState::served) FUZZ_REQUIRE(facts.query_address.empty());
  // Without the query block, only a page with some file fact is a share page
  // (served to a guest); anything else is no share page at all.
  const bool has_facts = !facts.file_name.empty() || !facts.file_size.empty() || !facts.upload_time.empty();
  if (!has_query_block)
    FUZZ_REQUIRE(facts.state == (has_facts ? ShareState::guest : ShareState::not_share_page));
  return 0;
}
