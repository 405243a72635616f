/*
 * Builds the help and usage texts of mirevo-cli and gives CLI11 the translated words for its own
 * parts of the help. Passages that name link schemes are put together from the scheme table, so a
 * new scheme shows up in them by itself; the rest are fixed texts, broken into lines by hand. Only
 * the decode text is wrapped by code, with a small wrapper that counts terminal columns for
 * English and Chinese.
 */
#include "app/cli_help.h"

#include <CLI/CLI.hpp>
#include <string_view>
#include <vector>

#include "app/cli_translation.h"
#include "core/shown_text.h"
#include "links/schemes.h"

namespace mirevo::cli {
namespace {

// The result points into the scheme table and copies nothing, so the table has to outlive it.
std::vector<const LinkScheme*> buildable_schemes() {
  std::vector<const LinkScheme*> found;
  for (const LinkScheme& scheme : link_schemes()) {
    if (scheme.built) found.push_back(&scheme);
  }
  return found;
}

// "a, b, c and d", "a, b, c or d": `pattern` joins the last item to the rest.
std::string spoken_list(const std::vector<std::string_view>& items, const std::string& pattern) {
  // One item stands alone without the pattern, and no items give an empty text.
  if (items.size() < 2) return items.empty() ? std::string() : std::string(items.front());
  const std::string comma = cli_text("help", ", ");
  std::string rest(items.front());
  // The loop stops before the last item, which the pattern adds. For a, b, c and d, `rest` becomes
  // "a, b, c" and d fills %2.
  for (std::size_t i = 1; i + 1 < items.size(); ++i) rest += comma + std::string(items[i]);
  return with_arguments(pattern, {rest, items.back()});
}

std::string padded(std::string text, std::size_t width) {
  // Text that already fills the width is returned as it is, with no space after it. The width
  // counts bytes, which equals columns for ASCII.
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// A Chinese character or punctuation mark (U+3000 to U+9FFF, the full-width
// forms from U+FF00): three bytes of UTF-8, two columns on the terminal.
bool starts_wide(std::string_view text) {
  if (text.size() < 3) return false;
  // Plain char may be signed, and a lead byte such as 0xE4 would then be negative and fail the
  // comparisons below.
  const auto lead = static_cast<unsigned char>(text[0]);
  const auto second = static_cast<unsigned char>(text[1]);
  // U+3000 is E3 80 80 and U+9FFF is E9 BF BF, so the lead byte alone settles that range. For lead
  // EF the second byte, BC or BD, narrows it to U+FF00 to U+FF7F.
  return (lead >= 0xE3 && lead <= 0xE9) || (lead == 0xEF && (second == 0xBC || second == 0xBD));
}

// Punctuation that closes a phrase and so never starts a line: U+3001 and
// U+3002, and the full-width forms of ) , . : ; ?
bool starts_closing_mark(std::string_view text) {
  // Each mark must take three bytes and two columns, because unbroken_length steps over them by
  // those numbers.
  for (std::string_view mark : {"、", "。", "）", "，", "．", "：", "；", "？"}) {
    if (text.starts_with(mark)) return true;
  }
  return false;
}

// The next piece that is never broken: a run of narrow characters up to a
// space or a wide one, or a wide character, each with the closing marks after it.
std::size_t unbroken_length(std::string_view text, std::size_t& columns) {
  // The text must not be empty or start with a space: the length would be 0 and the loop in
  // wrapped would never get past it.
  std::size_t length = 0;
  columns = 0;
  if (starts_wide(text)) {
    length = 3;
    columns = 2;
  } else {
    // Each byte counts as one column, which is right for ASCII words.
    while (length < text.size() && text[length] != ' ' && !starts_wide(text.substr(length))) {
      ++length;
      ++columns;
    }
  }
  // Closing marks are glued to the piece before them. "中。a" gives a piece of 6 bytes and 4
  // columns, and the "a" is left for the next call.
  while (starts_closing_mark(text.substr(length))) {
    length += 3;
    columns += 2;
  }
  return length;
}

// Greedy wrapping at the terminal's usual width, as the fixed texts are written.
// English breaks at spaces; Chinese between any two characters, no space needed.
std::string wrapped(std::string_view paragraph) {
  constexpr std::size_t width = 79;
  std::string out;
  std::size_t line_columns = 0;
  bool space_before = false;
  while (!paragraph.empty()) {
    if (paragraph.front() == ' ') {
      space_before = true;
      paragraph.remove_prefix(1);
      continue;
    }
    std::size_t columns = 0;
    const std::size_t length = unbroken_length(paragraph, columns);
    // Several spaces shrink to one, and a space at the start of a line is dropped.
    const std::size_t gap = space_before && line_columns > 0 ? 1 : 0;
    // At column 74 a word of 5 after a space would end at 80 and goes to the next line, while
    // without the space it ends at 79 and stays. A piece wider than a whole line is not broken: on
    // an empty line this test is false and the piece runs over.
    if (line_columns > 0 && line_columns + gap + columns > width) {
      out += '\n';
      line_columns = 0;
    } else if (gap == 1) {
      out += ' ';
      ++line_columns;
    }
    out += paragraph.substr(0, length);
    line_columns += columns;
    paragraph.remove_prefix(length);
    space_before = false;
  }
  return out;
}

}  // namespace

std::string overview() {
  std::vector<std::string_view> products;
  for (const LinkScheme* scheme : buildable_schemes()) products.push_back(scheme->product);
  return with_arguments(cli_text("help",
                                 "Mirevo command-line companion: makes %1\n"
                                 "special links from download addresses, and turns such links back into the\n"
                                 "addresses they carry."),
                        {spoken_list(products, cli_text("help", "%1 and %2"))});
}

std::string encode_details() {
  // Two schemes to a line: name, then what its links look like.
  std::string table;
  const auto schemes = buildable_schemes();
  for (std::size_t i = 0; i < schemes.size(); ++i) {
    const LinkScheme& scheme = *schemes[i];
    // An odd index ends a line, and so does the last scheme. With three schemes, 0 and 1 share a
    // line and 2 stands alone but still gets its line break.
    const bool line_end = i % 2 == 1 || i + 1 == schemes.size();
    std::string form = std::string(scheme.prefix) + "..." + std::string(scheme.tail);
    // The indent of 2, the name's 10 and the form's 23 put the second name of each line after 35
    // characters, as long as names and forms fit their widths.
    table += (i % 2 == 0 ? "  " : "") + padded(std::string(scheme.name), 10) +
             (line_end ? form + "\n" : padded(std::move(form), 23));
  }
  return "\n" +
         cli_text("help", "encode: each address is taken as it is and carried in the link of SCHEME:") +
         "\n" + table +
         cli_text("help",
                  "An address whose characters all exist in GBK is carried in GBK, any other in\n"
                  "UTF-8, so that no character is lost. An empty address, one holding a NUL byte\n"
                  "and one that is not UTF-8 text fail.");
}

std::string decode_details() {
  std::vector<std::string_view> prefixes;
  // Decoding names every scheme in the table, not just those that encode can build.
  for (const LinkScheme& scheme : link_schemes()) prefixes.push_back(scheme.prefix);
  // The prefixes are filled in before wrapping, so that the breaks suit the final text. The
  // leading line break stays outside, because wrapped takes a line break for an ordinary character
  // of one column.
  return "\n" +
         wrapped(with_arguments(
             cli_text("help",
                      "decode: each item's first special link (%1, letter case ignored) is decoded as links "
                      "are found in the wild: HTML entities, percent-escaped or URL-safe Base64, a payload "
                      "broken by spaces or line breaks, a trailing \"/\", and a link carried inside the link "
                      "(up to 5 levels). The address comes out in UTF-8 whether the link carried it in GBK "
                      "or UTF-8. An item fails when it holds no special link or a share page comes first "
                      "(an ordinary FTP or HTTP address and a share page say so), or when its link decodes "
                      "to nothing."),
             {spoken_list(prefixes, cli_text("help", "%1 or %2"))}));
}

std::string resolve_details() {
  // The raw string opens with a line break, which sets this section off from the text before it,
  // as the "\n" does in decode_details.
  return cli_text("help", R"(
resolve: fetches a share page of the 115 file-sharing service with the login
cookies the window program saved, and prints the file's name, size and upload
time and its telecom, unicom and backup mirror addresses, one labelled line
each. There is no login from the terminal: a page served to a guest, an
expired or missing share, an answer that is no share page, a query that lists
no mirror and a network failure print the window's message on standard error
and exit with 1; an address that is no share page exits with 2.
MIREVO_WEB_ROOT and MIREVO_LOGIN_URL point it at another server, as they do
the window program.)");
}

std::string download_details() {
  return cli_text("help", R"(
download: hands each item to aria2 as a download task and prints the task's
id (GID). A special link is decoded as decode does, and the server is asked
for the very bytes the link carried (GBK or UTF-8); a share page of the 115
service is resolved as resolve does, and its telecom mirror goes with the
saved login; any other item is an address (http, https, ftp, sftp or magnet).
The file is saved under the name the address or the share page shows. aria2
cannot download ed2k links: such an item fails. aria2's address comes from
--rpc, else MIREVO_ARIA2_RPC, else the window's download settings, else
http://127.0.0.1:6800/jsonrpc; its secret from MIREVO_ARIA2_SECRET, else the
desktop's secret store. Once aria2 does not answer or refuses the secret, the
items after fail without being tried. --wait follows the tasks until they
end, with a line on standard error for each and a progress bar when standard
error is a terminal; a task that fails makes the exit status 1.)");
}

std::string common_details() {
  return cli_text("help", R"(
Items: the arguments or, when there are none, the lines of standard input (CR,
LF or CR LF ends; a line over 16 MiB fails), read and answered one at a time.
Each item gives exactly one line of output, in order. Text is UTF-8 on the
terminal. A failed item gives an empty line, so output stays aligned with the
input, and a message naming its argument or line number on standard error.

Exit status: 0 every item converted or handed over, 1 some item failed, 2 usage
error.

Examples:
  mirevo-cli encode thunder http://example/a.zip
  mirevo-cli decode < links.txt > addresses.txt
  mirevo-cli resolve http://u.115.com/file/abc123
  mirevo-cli download --wait < links.txt > gids.txt)");
}

std::string short_usage() {
  // This text ends with its own line break, unlike the detail texts above.
  return cli_text("usage",
                  "Usage: mirevo-cli encode SCHEME [ADDRESS...]\n"
                  "       mirevo-cli decode [LINK...]\n"
                  "       mirevo-cli resolve SHARE-ADDRESS\n"
                  "       mirevo-cli download [--rpc URL] [--wait] [ITEM...]\n"
                  "Run mirevo-cli --help for more.\n");
}

void use_help_words(CLI::App& app) {
  const auto formatter = app.get_formatter();
  // Each word is both the key CLI11 looks up and the English text to translate, so it must stay
  // spelled as CLI11 spells it.
  for (const char* label :
       {CLI_TEXT_NOOP("help", "Usage"), CLI_TEXT_NOOP("help", "OPTIONS"), CLI_TEXT_NOOP("help", "SUBCOMMAND"),
        CLI_TEXT_NOOP("help", "Positionals"), CLI_TEXT_NOOP("help", "REQUIRED")}) {
    formatter->label(label, cli_text("help", label));
  }
  const std::string options = cli_text("help", "Options");
  // Options take their group from these defaults when they are made, so this comes before
  // set_help_flag, which makes the help flag anew.
  app.option_defaults()->group(options);
  app.group(cli_text("help", "Subcommands"));
  app.set_help_flag("-h,--help", cli_text("help", "Print this help message and exit"));
  // A subcommand makes its help flag before it takes the option group from
  // `app`: the flag's group is set once every subcommand exists.
  app.preparse_callback([&app, options](std::size_t) {
    // The filter that accepts everything is needed: without one, CLI11 returns the subcommands
    // found on the command line, and nothing has been parsed yet.
    for (CLI::App* subcommand : app.get_subcommands([](CLI::App*) { return true; })) {
      subcommand->get_help_ptr()->group(options);
    }
  });
}

std::string usage_error_line(const char* reason) {
  // CLI11 gives its reason in English only.
  return with_arguments(cli_text("usage", "mirevo-cli: %1"), {reason}) + "\n";
}

}  // namespace mirevo::cli
