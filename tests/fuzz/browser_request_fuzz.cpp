// The browser host's reading of a request, over any message a page could make
// the extension send: every answer is one the extension can read, a decode
// answers each link in order, and no field the page gives reaches a task with
// a line break in it, nor cookies for another host.
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/host_download.h"
#include "app/host_request.h"
#include "fuzz_check.h"

using namespace mirevo;
using namespace mirevo::browser;

namespace {

bool readable_answer(const QJsonObject& answer) {
  if (!answer.value("ok").isBool()) return false;
  return answer.value("ok").toBool() ||
         (answer.value("error").isString() && !answer.value("message").toString().isEmpty());
}

bool holds_line_break(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray message(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const ParsedRequest parsed = parse_request(message);
  if (parsed.refusal) {
    FUZZ_REQUIRE(readable_answer(*parsed.refusal));
    return 0;
  }
  if (parsed.type == QLatin1String("decode")) {
    const QJsonObject answer = decode_answer(parsed.request);
    FUZZ_REQUIRE(readable_answer(answer));
    if (answer.value("ok").toBool())
      FUZZ_REQUIRE(answer.value("results").toArray().size() ==
                   parsed.request.value("links").toArray().size());
  }
  if (parsed.type == QLatin1String("download")) {
    const DownloadItems read = read_download_items(parsed.request);
    if (read.refusal) FUZZ_REQUIRE(readable_answer(*read.refusal));
    FUZZ_REQUIRE(read.items.size() <= static_cast<std::size_t>(most_items));
    for (const auto& item : read.items) {
      if (!item) continue;
      DownloadTask task = task_for_address(item->url, std::nullopt);
      add_page_facts(task, *item);
      FUZZ_REQUIRE(!holds_line_break(task.referer) && !holds_line_break(task.user_agent) &&
                   !holds_line_break(task.out));
      for (const std::string& header : task.headers) {
        FUZZ_REQUIRE(!holds_line_break(header));
        if (header.rfind("Cookie: ", 0) == 0) FUZZ_REQUIRE(cookies_belong_to(task.uri, item->url));
      }
    }
  }
  return 0;
}
