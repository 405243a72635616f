#pragma once
// Texts holding more than one link, and the link that the window and
// mirevo-cli both take from each: the first link in the text, an ordinary
// address only when no link is there.
#include <ostream>
#include <string>
#include <vector>

#include "links/recognised_link.h"

namespace mirevo::testing {

struct WinningLinkCase {
  const char* name;
  std::string text;  // ASCII: the same bytes in the terminal's and the program's code page
  PrefixEntry entry;
  std::string address;  // what a special link that wins carries; "" for none
};

inline void PrintTo(const WinningLinkCase& c, std::ostream* os) { *os << c.name; }

inline std::vector<WinningLinkCase> winning_link_cases() {
  const std::string flashget_a = "Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9leGFtcGxlL2EuemlwW0ZMQVNIR0VUXQ==&2011";
  const std::string thunder_b = "Thunder://QUFodHRwOi8vZXhhbXBsZS9iLnppcFpa";
  const std::string share_page = "http://u.115.com/file/abc123";
  return {
      {"FlashGetBeforeThunder", "get " + flashget_a + " or " + thunder_b, flashget_entry,
       "http://example/a.zip"},
      {"SharePageBeforeThunder", share_page + " or " + thunder_b, share_page_entry, ""},
      {"ThunderBeforeSharePage", thunder_b + " or " + share_page, thunder_entry, "http://example/b.zip"},
      {"AddressBeforeThunder", "from http://bbs.example/t/1 get " + thunder_b, thunder_entry,
       "http://example/b.zip"},
      {"HttpBeforeFtp", "http://example/c.zip or ftp://example/d.zip", http_entry, ""},
      // The first link wins even when it holds no address.
      {"BrokenBeforeGood", "thunder://invalid " + thunder_b, thunder_entry, ""},
  };
}

}  // namespace mirevo::testing
