/*
 * Takes one address from the terminal to printed facts and mirrors. share_page_in first settles,
 * from the text alone, whether the address is a share page; only then is resolve_share asked, and
 * its outcome is printed either as labelled lines or as a notice. Each of these paths ends by
 * telling `finished` the exit status.
 */
#include "app/cli_resolve.h"

#include <QTimer>
#include <optional>

#include "app/cli_convert.h"
#include "app/cli_text.h"
#include "app/cli_translation.h"
#include "core/shown_text.h"
#include "links/recognised_link.h"
#include "share/cookie_file.h"
#include "share/share_resolution.h"

namespace mirevo::cli {

std::string share_notice(const ShareOutcome& outcome) {
  return terminal_text_from_program(trim_spaces(notice_for(outcome.result)));
}

namespace {

// The share page an item names, when the link the item's text holds is one.
std::optional<Text> share_page_in(std::string_view utf8_text, const ServiceEndpoints& endpoints) {
  const auto link = link_in_item(recognised_prefixes(endpoints.web_root), utf8_text);
  if (!link || link->found.entry != share_page_entry) return std::nullopt;
  return link->text;
}

void print_outcome(const ShareOutcome& outcome, std::ostream& out) {
  const auto line = [&out](const char* label, const Text& value) {
    out << label << terminal_text_from_program(value) << '\n';
  };
  // The labels are padded to 11 characters so that the values start in one column. They do not go
  // through cli_text, so they read the same in every interface language.
  line("File name: ", outcome.facts.file_name);
  line("Size:      ", outcome.facts.file_size);
  line("Uploaded:  ", outcome.facts.upload_time);
  line("Telecom:   ", outcome.mirrors.telecom);
  line("Unicom:    ", outcome.mirrors.unicom);
  line("Backup:    ", outcome.mirrors.backup);
}

}  // namespace

// `out` and `err` are kept by reference until the share is answered, so they must outlive this
// call.
void resolve_share_address(std::string_view utf8_address, const ServiceEndpoints& endpoints,
                           const std::filesystem::path& cookie_file, std::ostream& out, std::ostream& err,
                           Finished finished) {
  const auto page = share_page_in(utf8_address, endpoints);
  if (!page) {
    // share_page_entry counts from 1 and the list of prefixes from 0, hence the - 1.
    err << "mirevo-cli: "
        << with_arguments(cli_text("resolve", "not a share page of %1"),
                          {recognised_prefixes(endpoints.web_root).at(share_page_entry - 1)})
        << '\n';
    // Calling `finished` here directly would ask the Qt loop to exit before it runs; that request
    // is lost, and the program would then wait forever.
    QTimer::singleShot(0, [finished = std::move(finished)] { finished(2); });
    return;
  }
  // There is no login from the terminal: a guest page ends with its notice.
  resolve_share(*page, read_cookie_file(cookie_file), endpoints,
                [&out, &err, finished = std::move(finished)](const ShareOutcome& outcome) {
                  if (outcome.result != ShareResult::resolved) {
                    err << "mirevo-cli: " << share_notice(outcome) << '\n';
                    return finished(1);
                  }
                  print_outcome(outcome, out);
                  finished(0);
                });
}

}  // namespace mirevo::cli
