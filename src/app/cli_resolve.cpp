#include "app/cli_resolve.h"

#include "app/cli_text.h"
#include "links/recognised_link.h"
#include "window_logic/share_resolver.h"

namespace mirevo::cli {
namespace {

// The resolver's window on a terminal: the status bar is kept to be printed,
// and there are no boxes to tick, no clipboard and no login window.
class TerminalWindow : public WindowPort {
 public:
  explicit TerminalWindow(Text input) : input_(std::move(input)) {}
  Text status;

  Text input_text() const override { return input_; }
  void set_input_text(const Text& text) override { input_ = text; }
  Text result_text() const override { return result_; }
  void set_result_text(const Text& text) override { result_ = text; }
  bool monitor_ticked() const override { return false; }
  bool auto_copy_ticked() const override { return false; }
  Text decode_tag() const override { return {}; }
  void set_decode_tag(const Text&) override {}
  ScreenPoint window_position() const override { return {}; }
  bool clipboard_has_text() const override { return false; }
  Text clipboard_text() const override { return {}; }
  void set_clipboard_text(const Text&) override {}
  void status_clear() override { status.clear(); }
  void status_add_pane(const Text& text, int) override { status += text; }
  void show_balloon(ScreenPoint, const Text&) override {}
  void run_login_window() override {}

 private:
  Text input_;
  Text result_;
};

}  // namespace

int resolve_share_address(std::string_view utf8_address, const ServiceEndpoints& endpoints,
                          const std::filesystem::path& cookie_file, std::ostream& out,
                          std::ostream& err) {
  AppState state;
  state.scheme_prefixes = recognised_prefixes(endpoints.web_host());
  const auto found = find_recognised_link(state.scheme_prefixes,
                                          program_text_from_terminal(utf8_address));
  const Text& share_prefix = state.prefix(share_page_entry);
  if (!found || found->entry != share_page_entry) {
    err << "mirevo-cli: not a share page of " << share_prefix << '\n';
    return 2;
  }
  state.current_scheme = share_prefix;
  // Logging in needs the window: the resolver then stops at the guest message.
  state.login_attempts = ShareResolver::login_attempt_limit;

  TerminalWindow window(found->link);
  Session session{state, window, {}};
  ShareResolver resolver(endpoints, cookie_file);
  if (!resolver.resolve_share_page(session)) {
    err << "mirevo-cli:" << terminal_text_from_program(window.status) << '\n';
    return 1;
  }
  const auto line = [&out](const char* label, const Text& value) {
    out << label << terminal_text_from_program(value) << '\n';
  };
  line("File name: ", state.slot(ShareSlot::file_name));
  line("Size:      ", state.slot(ShareSlot::file_size));
  line("Uploaded:  ", state.slot(ShareSlot::upload_time));
  line("Telecom:   ", state.slot(ShareSlot::telecom));
  line("Unicom:    ", state.slot(ShareSlot::unicom));
  line("Backup:    ", state.slot(ShareSlot::backup));
  return 0;
}

}  // namespace mirevo::cli
