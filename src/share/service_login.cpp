#include "share/service_login.h"

#include "web/http_request.h"
#include "web/response_text.h"
#include "web/system_cookie.h"

namespace mirevo {

LoginAnswer post_login(const Text& form_body, const ServiceEndpoints& endpoints) {
  HttpRequest post;
  post.url = endpoints.login_url;
  post.method = "POST";
  post.post_body = form_body;
  const Bytes response = http_request(post);
  LoginAnswer answer;
  answer.answered = !response.empty();
  answer.response = utf8_to_gbk(response);
  answer.cookie_text = get_system_cookie(endpoints.cookie_domain());
  return answer;
}

}  // namespace mirevo
