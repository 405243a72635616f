#pragma once
// Owners of libcurl resources, so that no handle or header list outlives an
// early return. Both are move-only.
#include <curl/curl.h>

#include <memory>
#include <string>

namespace mirevo {

struct CurlEasyCleanup {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyCleanup>;

// A fresh easy handle (null when libcurl cannot make one). libcurl's global
// set-up runs once per process, on first use.
CurlEasy open_curl_handle();

class CurlHeaderList {
 public:
  // False when libcurl could not allocate; the list is then unchanged.
  bool append(const std::string& line);
  curl_slist* get() const { return head_.get(); }

 private:
  struct FreeAll {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
  };
  std::unique_ptr<curl_slist, FreeAll> head_;
};

}  // namespace mirevo
