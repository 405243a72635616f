#pragma once
// The login post to the service, and what it leaves behind in the cookie store.
#include <functional>

#include "core/text.h"
#include "share/service_endpoints.h"

namespace mirevo {

struct LoginAnswer {
  bool answered = false;  // a body came back
  Text cookie_text;       // what the cookie store then holds for the service's web host

  // Only an answered post that left cookies behind replaces a saved login:
  // an empty cookie text would log the user out for good.
  bool worth_saving() const { return answered && !cookie_text.empty(); }
};

using LoginPosted = std::function<void(const LoginAnswer& answer)>;

// Posts the form body to the login address through the process's cookie
// store and returns at once; `answered` is told once, from the event loop.
void post_login(Text form_body, ServiceEndpoints endpoints, LoginPosted answered);

}  // namespace mirevo
