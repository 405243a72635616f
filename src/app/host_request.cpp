/*
 * Turns a frame's bytes into a request with a type, and builds the JSON objects sent back.
 * parse_request yields a usable type or a refusal, so its caller looks at the refusal first.
 * decode_answer judges the whole list before it decodes the first link, then gives one result per
 * link. The short error codes are fixed strings, while the sentences beside them go through
 * cli_text.
 */
#include "app/host_request.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>

#include "app/cli_convert.h"
#include "app/cli_translation.h"
#include "links/recognised_link.h"
#include "mirevo_version.h"
#include "share/service_endpoints.h"
#include "web/response_cookies.h"

namespace mirevo::browser {
namespace {

// Does the cli_text lookup itself, so callers pass the source text wrapped in CLI_TEXT_NOOP, not a
// text already looked up.
QJsonObject bad_request(const char* message) {
  return failure("bad_request", cli::cli_text("browser", message));
}

}  // namespace

QJsonObject failure(const char* error, const std::string& message) {
  return {{QStringLiteral("ok"), false},
          {QStringLiteral("error"), QString::fromLatin1(error)},
          {QStringLiteral("message"), QString::fromStdString(message)}};
}

ParsedRequest parse_request(const QByteArray& frame) {
  ParsedRequest parsed;
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(frame, &error);
  // Valid JSON need not be an object: [1] parses without an error and is still refused here.
  if (error.error != QJsonParseError::NoError || !document.isObject()) {
    parsed.refusal = failure("bad_json", cli::cli_text("browser", "the message is not a JSON object"));
    return parsed;
  }
  // Filled in before the type is checked, so a request refused for its type is still there beside
  // the refusal.
  parsed.request = document.object();
  const QJsonValue type = parsed.request.value(QStringLiteral("type"));
  if (!type.isString()) {
    parsed.refusal = bad_request(CLI_TEXT_NOOP("browser", "the request has no \"type\" text"));
    return parsed;
  }
  parsed.type = type.toString();
  return parsed;
}

QJsonObject too_large_answer() {
  return failure("too_large", cli::cli_text("browser", "the message is larger than 1 MiB"));
}

QJsonObject unknown_type_answer() { return bad_request(CLI_TEXT_NOOP("browser", "unknown request type")); }

QJsonObject no_window_answer() {
  return failure("no_window", cli::cli_text("browser", "the Mirevo window could not be reached or started"));
}

QJsonObject ping_answer(Downloader downloader) {
  return {{QStringLiteral("ok"), true},
          {QStringLiteral("version"), QString::fromUtf8(version)},
          {QStringLiteral("downloader"),
           downloader == Downloader::aria2 ? QStringLiteral("aria2") : QStringLiteral("desktop")}};
}

QJsonObject decode_answer(const QJsonObject& request) {
  const QJsonValue links = request.value(QStringLiteral("links"));
  const QJsonArray list = links.toArray();
  // toArray gives an empty array for a value of another type, so isArray is what refuses a missing
  // or mistyped list. An empty list passes and gives empty results; one unfit link refuses the
  // whole request.
  const bool fits = links.isArray() && list.size() <= most_items &&
                    std::all_of(list.begin(), list.end(), [](const QJsonValue& link) {
                      // The limit counts UTF-8 bytes, not characters: 30000 Chinese characters of
                      // three bytes each make 90000 bytes, over the 65536 allowed.
                      return link.isString() && link.toString().toUtf8().size() <= longest_link;
                    });
  if (!fits)
    return bad_request(
        CLI_TEXT_NOOP("browser", "\"links\" must be a list of at most 1000 texts of 64 KiB at most"));

  const std::vector<Text> prefixes = recognised_prefixes(default_web_root);
  QJsonArray results;
  for (const auto& link : list) {
    cli::ItemResult decoded;
    cli::decode_item(prefixes, link.toString().toStdString(), decoded);
    // A link that does not decode still takes its place in the results, so the third result
    // belongs to the third link; "ok" stays true.
    if (decoded.error.empty()) {
      results.append(QJsonObject{{QStringLiteral("address"), QString::fromStdString(decoded.output)}});
    } else {
      results.append(QJsonObject{{QStringLiteral("error"), QStringLiteral("no_address")}});
    }
  }
  return {{QStringLiteral("ok"), true}, {QStringLiteral("results"), results}};
}

std::optional<std::string> bounded_text(const QJsonObject& object, const QString& name, qsizetype longest) {
  const QJsonValue value = object.value(name);
  // Undefined means that the field is absent. A JSON null is present and no string, so the next
  // check refuses it.
  if (value.isUndefined()) return std::string();
  if (!value.isString()) return std::nullopt;
  std::string text = value.toString().toStdString();
  // A line break would end a header aria2 sends; a NUL would cut a name or a link.
  if (static_cast<qsizetype>(text.size()) > longest || has_control_character(text)) return std::nullopt;
  return text;
}

}  // namespace mirevo::browser
