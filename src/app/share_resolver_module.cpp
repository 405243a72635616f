// The share resolver with the web access it needs (libcurl with its TLS and
// authentication libraries, Qt's cookie store, PCRE2), built as a module the
// window program loads when it first meets a share page: most runs never do,
// and the window starts without loading some thirty libraries.
#include "share/cookie_file.h"
#include "share/service_endpoints.h"
#include "window_logic/share_resolver.h"

extern "C" __attribute__((visibility("default"))) void mirevo_resolve_share_page(
    mirevo::Session& session, const mirevo::Request& request, mirevo::ShareResolved done) {
  // Made on first use and kept: the module stays loaded for the rest of the run.
  static mirevo::ShareResolver resolver(mirevo::ServiceEndpoints::from_environment(),
                                        mirevo::default_cookie_file_path());
  resolver.resolve_share_page(session, request, std::move(done));
}
