// mirevo-browser-host: the native-messaging host Mirevo's browser extension
// starts. It reads one framed request at a time from standard input and
// answers each with one frame on standard output, until the input ends.
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <csignal>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "app/cli_language.h"
#include "app/cli_translation.h"
#include "app/host_caller.h"
#include "app/host_download.h"
#include "app/host_frames.h"
#include "app/host_request.h"
#include "app/host_window.h"
#include "aria2/download_settings.h"
#include "language/interface_language.h"

namespace {

using namespace mirevo;
using namespace mirevo::browser;

QJsonObject open_answer(const QJsonObject& request) {
  const QJsonValue value = request.value(QStringLiteral("link"));
  const auto link = bounded_text(request, QStringLiteral("link"), longest_link);
  if (!value.isString() || !link)
    return failure("bad_request", cli::cli_text("browser", "\"link\" must be a text of 64 KiB at most"));
  const QString text = QString::fromStdString(*link);
  if (!window_may_open(text))
    return failure(
        "not_allowed",
        cli::cli_text("browser", "only a Thunder, FlashGet, QQ Whirlwind or RayFile link can be opened"));
  if (!hand_to_window(text)) return no_window_answer();
  return {{QStringLiteral("ok"), true}};
}

// Straight to aria2 when the user chose it, so that a download needs no window.
QJsonObject download_answer(const QJsonObject& request) {
  DownloadItems read = read_download_items(request);
  if (read.refusal) return *read.refusal;
  const DownloadSettings settings = read_download_settings();
  if (settings.downloader == Downloader::desktop) return hand_links_to_window(read.items);
  QJsonObject answer;
  Aria2Download download(settings.rpc, ServiceEndpoints::from_environment());
  download.start(std::move(read.items), [&answer](const QJsonObject& given) {
    answer = given;
    QCoreApplication::exit();
  });
  QCoreApplication::exec();
  return answer;
}

QJsonObject answer_to(const QByteArray& message) {
  const ParsedRequest parsed = parse_request(message);
  if (parsed.refusal) return *parsed.refusal;
  if (parsed.type == QLatin1String("ping")) return ping_answer(read_download_settings().downloader);
  if (parsed.type == QLatin1String("decode")) return decode_answer(parsed.request);
  if (parsed.type == QLatin1String("open")) return open_answer(parsed.request);
  if (parsed.type == QLatin1String("download")) return download_answer(parsed.request);
  return unknown_type_answer();
}

}  // namespace

int main(int argc, char** argv) {
  // Frames alone go to the browser: the frames get a copy of standard output,
  // and whatever else writes there (Qt's messages, a library) goes to the
  // error stream, which the browser keeps in its log. The copy is closed in
  // the programs the host starts (the window): they must neither write to
  // the browser nor keep its pipe open.
  const int frames = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  if (frames < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) return 1;
  // A browser that has gone is seen as a failed write, not a signal.
  std::signal(SIGPIPE, SIG_IGN);

  const std::vector<std::string_view> arguments(argv + std::min(argc, 1), argv + argc);
  if (!started_by_our_extension(arguments)) {
    std::fputs("mirevo-browser-host: only Mirevo's browser extension may start this program\n", stderr);
    return 1;
  }

  QCoreApplication application(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("mirevo"));
  cli::use_cli_language(interface_language_from_environment());
  for (;;) {
    const Frame frame = read_frame(STDIN_FILENO);
    if (frame.state == Frame::State::ended) return 0;
    if (frame.state == Frame::State::too_large) {
      if (!write_frame(frames, QJsonDocument(too_large_answer()).toJson(QJsonDocument::Compact))) return 0;
      if (!skip_bytes(STDIN_FILENO, frame.length)) return 0;
      continue;
    }
    const QJsonObject answer = answer_to(frame.body);
    if (!write_frame(frames, QJsonDocument(answer).toJson(QJsonDocument::Compact))) return 0;
  }
}
