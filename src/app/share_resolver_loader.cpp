#include "app/share_resolver_loader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <optional>

#include "core/shown_text.h"

namespace mirevo {
namespace {

using Resolve = void (*)(Session&, const Request&, ShareResolved);

constexpr const char* module_name = "mirevo-share-resolver.so";

// The module built with this program: beside it in a build tree, else in the
// installed library folder of the same prefix, so a program never loads
// another build's module.
QString module_path() {
  const QString program_dir = QCoreApplication::applicationDirPath();
  QString beside = program_dir + '/' + module_name;
  if (QFileInfo::exists(beside)) return beside;
  return program_dir + QStringLiteral("/" MIREVO_MODULE_DIR_FROM_PROGRAM "/") + module_name;
}

Resolve load_resolver() {
  QLibrary module(module_path());
  const auto resolve = reinterpret_cast<Resolve>(module.resolve("mirevo_resolve_share_page"));
  if (!resolve) qWarning("cannot load the share resolver: %s", qPrintable(module.errorString()));
  return resolve;  // the library stays loaded: QLibrary does not unload on destruction
}

}  // namespace

ShareResolverHook share_resolver_loaded_on_first_use() {
  // A module that failed to load is not looked for again at every share page.
  return [resolve = std::optional<Resolve>()](Session& session, const Request& request,
                                              ShareResolved done) mutable {
    if (!resolve) resolve = load_resolver();
    if (*resolve) {
      (*resolve)(session, request, std::move(done));
      return;
    }
    session.window.show_notice(shown_text("Notices", " 提示：缺少分享页解析模块，无法解析分享页地址。"));
    done(false);
  };
}

}  // namespace mirevo
