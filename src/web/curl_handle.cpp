#include "web/curl_handle.h"

namespace mirevo {

CurlEasy open_curl_handle() {
  // curl_global_init is not thread-safe in every libcurl build; a static's
  // initialiser runs exactly once even when threads race to it.
  static const CURLcode global_init = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (global_init != CURLE_OK) return nullptr;
  return CurlEasy(curl_easy_init());
}

bool CurlHeaderList::append(const std::string& line) {
  curl_slist* grown = curl_slist_append(head_.get(), line.c_str());
  if (grown == nullptr) return false;
  static_cast<void>(head_.release());  // the head may move when the list was empty
  head_.reset(grown);
  return true;
}

}  // namespace mirevo
