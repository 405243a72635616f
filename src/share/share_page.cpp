/*
 * Sorts a share page by its text: the two refusal phrases are looked for first and end the
 * reading, then come the file facts, and last the script block with the address query.
 */
#include "share/share_page.h"

#include "core/charset.h"
#include "share/text_between.h"

namespace mirevo {

SharePage read_share_page(std::string_view page) {
  // The search compares bytes, so the markers are converted once to the GB18030 the page is
  // expected in.
  static const Text expired_marker = gb18030_from_utf8("该文件的分享到期了");
  static const Text missing_marker = gb18030_from_utf8("提取码不存在");

  SharePage facts;
  if (find_in_text(page, expired_marker) != -1) {
    facts.state = ShareState::expired;
    return facts;
  }
  if (find_in_text(page, missing_marker) != -1) {
    facts.state = ShareState::missing;
    return facts;
  }
  facts.file_name = text_between(page, "file_name: '", "'");
  facts.file_size = text_between(page, "file_size: '", "'");
  facts.upload_time = text_between(page, "time: \"", "\"");

  const Text query_block = text_between(page, "$.ajax({", "success: function(r)");
  // Without a query block a single fact is enough for guest; with none the page is something else.
  if (query_block.empty()) {
    const bool has_facts = !facts.file_name.empty() || !facts.file_size.empty() || !facts.upload_time.empty();
    facts.state = has_facts ? ShareState::guest : ShareState::not_share_page;
    return facts;
  }
  facts.state = ShareState::served;
  facts.query_address = text_between(query_block, "url: \"", "\",");
  if (facts.query_address.empty()) facts.query_address = text_between(query_block, "url: '", "',");
  return facts;
}

}  // namespace mirevo
