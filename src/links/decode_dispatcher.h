#pragma once
#include "core/session.h"

namespace mirevo {

// Handler of the decode button 按钮_解析: finds the scheme of the input (unless
// clipboard monitoring is on), runs its decoder, the share resolver or the
// balloon hint, then copies a non-empty result when auto-copy is ticked.
void decode_link(Session& session);

}  // namespace mirevo
