#include "web/http_exchange.h"

#include <algorithm>
#include <chrono>

#include "web/cookie_store.h"
#include "web/response_cookies.h"

namespace mirevo {
namespace {

using Clock = std::chrono::steady_clock;

class HopRecorder {
 public:
  HopRecorder(CURL* handle, const Text& url, bool feed_store, RequestLimits limits)
      : handle_(handle), url_(url), feed_store_(feed_store), limits_(limits) {}

  // Returning less than was handed over makes libcurl stop the transfer.
  static size_t on_header(char* data, size_t size, size_t count, void* self) {
    auto* recorder = static_cast<HopRecorder*>(self);
    recorder->header_bytes_ += size * count;
    if (recorder->header_bytes_ > largest_header_bytes) return recorder->refuse();
    recorder->header_line(std::string_view(data, size * count));
    return recorder->outcome_.oversized ? 0 : size * count;
  }

  static size_t on_body(char* data, size_t size, size_t count, void* self) {
    auto* recorder = static_cast<HopRecorder*>(self);
    recorder->last_activity_ = Clock::now();
    if (size * count > largest_body - recorder->outcome_.body.size()) return recorder->refuse();
    recorder->outcome_.body.append(data, size * count);
    return size * count;
  }

  static int on_connected(void* self, char*, char*, int, int) {
    static_cast<HopRecorder*>(self)->last_activity_ = Clock::now();
    return CURL_PREREQFUNC_OK;
  }

  // libcurl calls this at least about once a second, also while nothing moves.
  static int on_progress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded) {
    return static_cast<HopRecorder*>(self)->should_give_up(uploaded) ? 1 : 0;
  }

  // The store takes the final response's cookies only now: a response refused
  // at a cap, even after its headers, leaves none behind.
  HopOutcome finish() {
    outcome_.reading_overran = outcome_.reading_overran || reading_too_long(Clock::now());
    if (feed_store_ && outcome_.answered) {
      for (const Text& value : set_cookie_values(outcome_.header_text))
        cookie_store::take_set_cookie(url_, value);
    }
    return std::move(outcome_);
  }

 private:
  size_t refuse() {
    outcome_ = HopOutcome{};
    outcome_.oversized = true;
    return 0;
  }

  void header_line(std::string_view line) {
    last_activity_ = Clock::now();
    // Each status line opens a new response: proxy, authentication and
    // interim answers come before the final one.
    if (line.starts_with("HTTP/")) {
      outcome_.header_text.clear();
      outcome_.body.clear();
      outcome_.answered = false;
    } else if (outcome_.answered) {
      return;  // trailers after a chunked body
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (!line.empty()) {
      (outcome_.header_text += line) += "\r\n";
      return;
    }
    outcome_.answered = true;
    reading_start_ = last_activity_;
    if (!reserve_announced_body()) refuse();
  }

  // Room for the whole body at once, when the response says how long it is:
  // growing by doubling copied a page several times over. What a server
  // claims is trusted only up to a bound. False when the announced body is
  // over the cap: there is no point in reading it.
  bool reserve_announced_body() {
    curl_off_t announced = -1;
    if (curl_easy_getinfo(handle_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK) return true;
    if (announced > static_cast<curl_off_t>(largest_body)) return false;
    if (announced > 0) outcome_.body.reserve(static_cast<std::size_t>(std::min(announced, largest_reserve)));
    return true;
  }

  bool should_give_up(curl_off_t uploaded) {
    const Clock::time_point now = Clock::now();
    if (uploaded != last_uploaded_) {
      last_uploaded_ = uploaded;
      last_activity_ = now;
    }
    if (reading_too_long(now)) {
      outcome_.reading_overran = true;
      return true;
    }
    return now - last_activity_ > std::chrono::milliseconds(limits_.phase_ms);
  }

  bool reading_too_long(Clock::time_point now) const {
    return outcome_.answered && now - reading_start_ > std::chrono::milliseconds(limits_.reading_ms);
  }

  static constexpr curl_off_t largest_reserve = 1 << 20;

  CURL* const handle_;
  const Text& url_;
  const bool feed_store_;
  const RequestLimits limits_;
  HopOutcome outcome_;
  std::size_t header_bytes_ = 0;
  Clock::time_point last_activity_ = Clock::now();
  Clock::time_point reading_start_;
  curl_off_t last_uploaded_ = 0;
};

}  // namespace

RequestLimits request_limits(int timeout_seconds) {
  constexpr int default_seconds = 15;
  constexpr int longest_seconds = 2'000'000;  // keeps the milliseconds inside an int
  const int seconds = timeout_seconds <= 0 ? default_seconds : timeout_seconds;
  const int reading_ms = (seconds > longest_seconds ? longest_seconds : seconds) * 1000;
  return {reading_ms, reading_ms / 3};
}

HopOutcome perform_hop(CURL* handle, const Text& url, bool feed_store, RequestLimits limits) {
  HopRecorder recorder(handle, url, feed_store, limits);
  curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
  curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &HopRecorder::on_header);
  curl_easy_setopt(handle, CURLOPT_HEADERDATA, &recorder);
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &HopRecorder::on_body);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &recorder);
  curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, &HopRecorder::on_connected);
  curl_easy_setopt(handle, CURLOPT_PREREQDATA, &recorder);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &HopRecorder::on_progress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &recorder);
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  // The progress check above only runs about once a second while a server is
  // silent; this bound ends a hop that outlives every phase plus the reading.
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.phase_ms));
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, 3L * limits.phase_ms + limits.reading_ms);
  curl_easy_perform(handle);

  HopOutcome outcome = recorder.finish();
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &outcome.status);
  char* location = nullptr;
  if (curl_easy_getinfo(handle, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location != nullptr) {
    outcome.redirect_url = location;
  }
  return outcome;
}

}  // namespace mirevo
