#pragma once
// The window program's share resolver, loaded from its module on first use.
#include "window_logic/session.h"

namespace mirevo {

// A hook for Session::resolve_share_page. The first share page loads the
// module (beside the program in a build tree, else from the installed library
// folder); when it cannot be loaded, the status bar says so.
ShareResolverHook share_resolver_loaded_on_first_use();

}  // namespace mirevo
