#include "app/cli_resolve.h"

#include "app/cli_text.h"
#include "links/recognised_link.h"
#include "share/cookie_file.h"
#include "share/share_resolution.h"

namespace mirevo::cli {

int resolve_share_address(std::string_view utf8_address, const ServiceEndpoints& endpoints,
                          const std::filesystem::path& cookie_file, std::ostream& out, std::ostream& err) {
  const std::vector<Text> prefixes = recognised_prefixes(endpoints.web_root);
  const auto found = find_recognised_link(prefixes, program_text_from_terminal(utf8_address));
  const Text& share_prefix = prefixes.at(share_page_entry - 1);
  if (!found || found->entry != share_page_entry) {
    err << "mirevo-cli: not a share page of " << share_prefix << '\n';
    return 2;
  }
  // There is no login from the terminal: a guest page ends with its notice.
  const ShareOutcome outcome = resolve_share(found->link, read_cookie_file(cookie_file), endpoints);
  if (outcome.result != ShareResult::resolved) {
    err << "mirevo-cli:" << terminal_text_from_program(notice_for(outcome.result)) << '\n';
    return 1;
  }
  const auto line = [&out](const char* label, const Text& value) {
    out << label << terminal_text_from_program(value) << '\n';
  };
  line("File name: ", outcome.facts.file_name);
  line("Size:      ", outcome.facts.file_size);
  line("Uploaded:  ", outcome.facts.upload_time);
  line("Telecom:   ", outcome.mirrors.telecom);
  line("Unicom:    ", outcome.mirrors.unicom);
  line("Backup:    ", outcome.mirrors.backup);
  return 0;
}

}  // namespace mirevo::cli
