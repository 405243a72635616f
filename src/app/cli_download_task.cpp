/*
 * Turns the text of one item into a task for aria2 or into the reason why there is none. The item
 * is tried as a special link, then as a share page, then as a plain address, and the first match
 * decides. Only a share page goes through resolve_share; the other ways call `made` before
 * task_for_item returns, so callers must cope with both.
 */
#include "app/cli_download_task.h"

#include "app/cli_convert.h"
#include "app/cli_resolve.h"
#include "app/cli_text.h"
#include "app/cli_translation.h"
#include "share/cookie_file.h"
#include "share/share_resolution.h"

namespace mirevo::cli {
namespace {

ItemTask refused(std::string error) { return {{}, {}, std::move(error)}; }

ItemTask accepted(DownloadTask task, const Text& address) {
  // Without a file name the download is called by its address, made fit for the terminal.
  std::string name = task.out.empty() ? terminal_text_from_program(address) : task.out;
  return {std::move(task), std::move(name), {}};
}

// `address` is a program text; `carried`, the bytes a link carried for it.
ItemTask task_for_engine(const Text& address, const std::optional<Bytes>& carried) {
  if (route_for(address) == DownloadRoute::engine)
    return accepted(task_for_address(address, carried), address);
  // An ed2k address gets a message of its own, since it is a valid link that aria2 merely has no
  // way to fetch.
  if (starts_with_ignoring_case(address, "ed2k:"))
    return refused(cli_text("download", "aria2 cannot download ed2k links"));
  return refused(cli_text("download", "not an address aria2 downloads (http, https, ftp, sftp or magnet)"));
}

void task_for_share_page(const Text& page, const ServiceEndpoints& endpoints,
                         const std::filesystem::path& cookie_file, ItemMade made) {
  // The cookies are read once and used twice: to resolve the page, and again in the task made for
  // its mirror.
  Text cookies = read_cookie_file(cookie_file);
  resolve_share(
      page, cookies, endpoints,
      [page, cookies, endpoints, made = std::move(made)](const ShareOutcome& outcome) {
        if (outcome.result != ShareResult::resolved) return made(refused(share_notice(outcome)));
        // The telecom mirror, as the window offers first; another when the page lists none.
        const ShareMirrors& mirrors = outcome.mirrors;
        const Text& mirror = !mirrors.telecom.empty()  ? mirrors.telecom
                             : !mirrors.unicom.empty() ? mirrors.unicom
                                                       : mirrors.backup;
        made(accepted(task_for_mirror(mirror, ShareSource{page, outcome.facts.file_name, cookies, endpoints}),
                      mirror));
      });
}

}  // namespace

void task_for_item(std::string_view utf8_item, const ServiceEndpoints& endpoints,
                   const std::filesystem::path& cookie_file, ItemMade made) {
  const auto link = link_in_item(recognised_prefixes(endpoints.web_root), utf8_item);
  if (link && link->found.is_special()) {
    // A link was recognised but no address came out of it, which is an error of its own and not a
    // reason to try the item as plain text.
    if (!link->address) return made(refused(cli_text("conversion", empty_link_error)));
    return made(task_for_engine(link->address->program_text(), link->address->bytes));
  }
  if (link && link->found.entry == share_page_entry)
    return task_for_share_page(link->text, endpoints, cookie_file, std::move(made));
  // Here the whole item is the address. An item of nothing but spaces is empty after trimming and
  // is refused below.
  const Text address = trim_spaces(program_text_from_terminal(utf8_item));
  if (address.empty()) return made(refused(cli_text("download", "empty item, nothing to download")));
  made(task_for_engine(address, std::nullopt));
}

}  // namespace mirevo::cli
