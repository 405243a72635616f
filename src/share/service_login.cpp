/*
 * Posts the login form and reports the cookies held once the response is in.
 */
#include "share/service_login.h"

#include "web/http_request.h"
#include "web/system_cookie.h"

namespace mirevo {

void post_login(Text form_body, ServiceEndpoints endpoints, LoginPosted answered) {
  HttpRequest post;
  // Copied, because the callback takes over endpoints and still needs its cookie domain after this
  // function has returned.
  post.url = endpoints.login_url;
  post.method = "POST";
  post.post_body = std::move(form_body);
  send_http_request(std::move(post), [endpoints = std::move(endpoints), answered = std::move(answered)](
                                         HttpRequest&, const Bytes& response) {
    LoginAnswer answer;
    answer.answered = !response.empty();
    answer.cookie_text = get_system_cookie(endpoints.cookie_domain());
    answered(answer);
  });
}

}  // namespace mirevo
