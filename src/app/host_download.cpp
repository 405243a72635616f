/*
 * Reads download items from a browser's JSON request and hands them either to the window or to
 * aria2, with one result per item in the request's order. An item that cannot be read stays in the
 * list as an empty optional, so the positions still match. The window gets all its links in a
 * single call. Aria2Download works through its items one at a time on the event loop: every step
 * adds a result and calls go_on(), until hand_next() finds no item left and calls done_.
 */
#include "app/host_download.h"

#include <QTimer>
#include <algorithm>

#include "app/aria2_secret.h"
#include "app/cli_convert.h"
#include "app/cli_download_task.h"
#include "app/cli_translation.h"
#include "app/host_request.h"
#include "app/host_window.h"
#include "links/recognised_link.h"
#include "share/cookie_file.h"

namespace mirevo::browser {
namespace {

// Bounds of the fields besides the url: a page's address, a cookie header as
// browsers send them, a user agent and a file name, each with room to spare.
constexpr qsizetype longest_referer = qsizetype{8} * 1024;
constexpr qsizetype longest_cookies = qsizetype{16} * 1024;
constexpr qsizetype longest_user_agent = 1024;
constexpr qsizetype longest_file_name = 1024;

std::optional<DownloadItem> read_item(const QJsonValue& value) {
  if (!value.isObject()) return std::nullopt;
  const QJsonObject object = value.toObject();
  if (!object.value(QStringLiteral("url")).isString()) return std::nullopt;
  const auto url = bounded_text(object, QStringLiteral("url"), longest_link);
  const auto referer = bounded_text(object, QStringLiteral("referer"), longest_referer);
  const auto cookies = bounded_text(object, QStringLiteral("cookies"), longest_cookies);
  const auto user_agent = bounded_text(object, QStringLiteral("userAgent"), longest_user_agent);
  const auto file_name = bounded_text(object, QStringLiteral("fileName"), longest_file_name);
  // One bad field refuses the whole item, but only the url is refused for being empty.
  if (!url || url->empty() || !referer || !cookies || !user_agent || !file_name) return std::nullopt;
  return DownloadItem{*url, *referer, *cookies, *user_agent, *file_name};
}

QJsonObject item_refused() {
  return failure("bad_request",
                 cli::cli_text("browser",
                               "the item needs a \"url\" text; its fields must be texts without "
                               "control characters, none of them too long"));
}

QUrl web_address(std::string_view address) {
  const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())), QUrl::StrictMode);
  const bool web = url.isValid() &&
                   (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
                   !url.host().isEmpty();
  return web ? url : QUrl();
}

QJsonObject handed_over(const std::string& address, const QJsonObject& extra) {
  QJsonObject result{{QStringLiteral("ok"), true},
                     {QStringLiteral("address"), QString::fromStdString(address)}};
  for (auto it = extra.begin(); it != extra.end(); ++it) result.insert(it.key(), it.value());
  return result;
}

}  // namespace

DownloadItems read_download_items(const QJsonObject& request) {
  const QJsonValue items = request.value(QStringLiteral("items"));
  // A missing "items" is no array either and gets the same answer. The size is checked before any
  // item is read.
  if (!items.isArray() || items.toArray().size() > most_items) {
    return {
        {},
        failure("bad_request", cli::cli_text("browser", "\"items\" must be a list of at most 1000 items"))};
  }
  DownloadItems read;
  for (const auto& item : items.toArray()) read.items.push_back(read_item(item));
  return read;
}

void add_page_facts(DownloadTask& task, const DownloadItem& item) {
  // A share page's mirror keeps the share page as its referrer.
  if (task.referer.empty() && !web_address(item.referer).isEmpty()) task.referer = item.referer;
  // A fact the browser left empty keeps whatever the task already had.
  if (!item.user_agent.empty()) task.user_agent = item.user_agent;
  if (const std::string name = safe_file_name(Utf8View(item.file_name)); !name.empty()) task.out = name;
  // The cookies came with item.url, while task.uri may be another address, such as a share page's
  // mirror, so the header is added only when cookies_belong_to accepts the pair.
  if (!item.cookies.empty() && cookies_belong_to(task.uri, item.url))
    task.headers.push_back("Cookie: " + item.cookies);
}

QJsonObject hand_links_to_window(const std::vector<std::optional<DownloadItem>>& items) {
  const std::vector<Text> prefixes = recognised_prefixes(default_web_root);
  QJsonArray results;
  QStringList links;
  std::vector<qsizetype> handed;  // which results wait for the hand-over
  for (const auto& item : items) {
    if (!item) {
      results.append(item_refused());
      continue;
    }
    const QString link = QString::fromStdString(item->url);
    const bool special = window_may_open(link);
    // Decoding serves the check and the address in the answer; the window itself is given the link
    // as it came.
    cli::ItemResult decoded;
    if (special) cli::decode_item(prefixes, item->url, decoded);
    if (!special || !decoded.error.empty()) {
      results.append(
          failure("not_allowed",
                  cli::cli_text("browser",
                                "Mirevo hands downloads to the desktop: only a special link holding an "
                                "address goes to its window (choose aria2 in its download settings to "
                                "download this)")));
      continue;
    }
    // Noted before the append, so the size is the very position the next result takes.
    handed.push_back(results.size());
    results.append(handed_over(decoded.output, {{QStringLiteral("handedTo"), QStringLiteral("window")}}));
    links << link;
  }
  // Links were answered as handed over in advance, and those answers are replaced if the hand-over
  // fails. With a good, an unreadable and another good item, `handed` is {0, 2}: results 0 and 2
  // change, while result 1 keeps its own refusal.
  if (!links.isEmpty() && !hand_to_window(links.join('\n'))) {
    for (const qsizetype at : handed) results[at] = no_window_answer();
  }
  // The outer "ok" says the request was worked through, even when every item failed; each result
  // carries its own.
  return {{QStringLiteral("ok"), true}, {QStringLiteral("results"), results}};
}

Aria2Download::Aria2Download(QUrl rpc, ServiceEndpoints endpoints)
    : rpc_address_(std::move(rpc)), endpoints_(std::move(endpoints)) {}

Aria2Download::~Aria2Download() = default;

// next_ and results_ are not reset here, so one object serves one run. The timers and answers
// capture `this`, so it must live until `done` is called.
void Aria2Download::start(std::vector<std::optional<DownloadItem>> items, Done done) {
  items_ = std::move(items);
  done_ = std::move(done);
  go_on();
}

// The next item as an event of its own: a long run of items that fail at once
// is answered one after the other without nesting calls.
void Aria2Download::go_on() {
  QTimer::singleShot(0, [this] { hand_next(); });
}

void Aria2Download::hand_next() {
  if (next_ >= items_.size()) {
    // done_ is taken out before it is called, so it runs from a temporary and no member is used
    // once it has started.
    return std::exchange(done_,
                         nullptr)({{QStringLiteral("ok"), true}, {QStringLiteral("results"), results_}});
  }
  const std::optional<DownloadItem>& item = items_[next_++];
  if (!item) {
    results_.append(item_refused());
    return go_on();
  }
  // next_ has already moved on, so a failure here only needs go_on(). The reference to `item`
  // stays good for a later answer because items_ is not changed during the run.
  cli::task_for_item(item->url, endpoints_, default_cookie_file_path(),
                     [this, &item](const cli::ItemTask& made) {
                       if (!made.error.empty()) {
                         results_.append(failure("no_task", made.error));
                         return go_on();
                       }
                       take_task(*item, made.task);
                     });
}

void Aria2Download::take_task(const DownloadItem& item, DownloadTask task) {
  // An earlier failure ended the dealings with aria2, so this item gets the same explanation
  // without another call. Items for which no task could be made never get here and keep their own
  // error.
  if (gone_) {
    results_.append(failure("aria2", explain(*gone_).toStdString()));
    return go_on();
  }
  add_page_facts(task, item);
  with_rpc(task);
}

void Aria2Download::with_rpc(const DownloadTask& task) {
  // The secret is read for the first task only, and rpc_ then serves the rest. Two reads cannot
  // overlap, as the next item starts only after this one has its result.
  if (rpc_) return hand_over(task);
  // The task is captured by copy because the secret may arrive after this call has returned.
  secret_reading_ = read_aria2_secret([this, task](const QString& secret) {
    rpc_ = std::make_unique<Aria2Rpc>(Aria2Endpoint{rpc_address_, secret});
    hand_over(task);
  });
}

void Aria2Download::hand_over(const DownloadTask& task) {
  rpc_->add_uri(task, [this, address = task.uri](const Aria2Answer& answer) {
    if (answer.ok()) {
      results_.append(handed_over(address, {{QStringLiteral("gid"), answer.result.toString()}}));
    } else {
      // aria2 refused this one task; any other failure means it takes nothing more.
      if (answer.failure != Aria2Failure::rpc_error) gone_ = answer;
      // The item that met the failure reports it itself. If aria2 refuses item 1, item 2 is still
      // tried; if item 2 then fails in another way, gone_ is set and item 3 is answered from
      // take_task.
      results_.append(failure("aria2", explain(answer).toStdString()));
    }
    go_on();
  });
}

}  // namespace mirevo::browser
