// The window program's command line over any arguments, one per piece of the
// input between zero bytes: every start argument is one that was given, and
// in the order given; arguments that are no options are all start arguments;
// "-h" or "--help" before any "--" asks for the help; an unusable command line
// says why.
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "app/window_command_line.h"
#include "fuzz_check.h"

using namespace mirevo;

namespace {

// Whether `part` is `whole` with some elements left out.
bool is_subsequence(const QStringList& part, const QStringList& whole) {
  qsizetype at = 0;
  for (const QString& element : whole) {
    if (at < part.size() && part[at] == element) ++at;
  }
  return at == part.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QStringList given;
  for (const QByteArray& piece : input.split('\0')) given << QString::fromUtf8(piece);
  const WindowCommandLine line = read_window_command_line(QStringList{QStringLiteral("mirevo")} + given);

  FUZZ_REQUIRE(is_subsequence(line.start_arguments, given));
  FUZZ_REQUIRE((line.request == WindowCommandLine::Request::usage_error) == !line.error.isEmpty());

  const qsizetype options_end = given.indexOf(QStringLiteral("--"));
  const QStringList options = options_end < 0 ? given : given.mid(0, options_end);
  const bool no_option = std::none_of(options.begin(), options.end(), [](const QString& argument) {
    return argument.startsWith('-') && argument != QLatin1String("-");
  });
  if (no_option && options_end < 0) {
    FUZZ_REQUIRE(line.request == WindowCommandLine::Request::window);
    FUZZ_REQUIRE(line.start_arguments == given);
  }
  if (options.contains(QStringLiteral("-h")) || options.contains(QStringLiteral("--help")))
    FUZZ_REQUIRE(line.request == WindowCommandLine::Request::help);
  return 0;
}
