#pragma once
// Work that may take long runs away from the window's event loop: the loop
// must never be busy for more than a few tens of milliseconds, or clicks wait
// and a later start's hand-over times out.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

#include "window_logic/window_port.h"

namespace mirevo {

// Reading a text of up to this many bytes takes a few milliseconds at most,
// however broken up its links are (bench/links/paste_bench.cpp); a longer one is
// read on a worker thread.
inline constexpr std::size_t largest_text_read_on_loop = std::size_t{256} * 1024;

// Runs `work` on a worker thread, then `answer` with its result on the event
// loop. The work must own everything it touches: copies, not the window.
template <typename Result>
void off_loop_then(WindowPort& window, std::function<Result()> work, std::function<void(Result&)> answer) {
  auto result = std::make_shared<Result>();
  window.run_off_loop([result, work = std::move(work)] { *result = work(); },
                      [result, answer = std::move(answer)] { answer(*result); });
}

// Reads a text of the given size: at once when it is short, else off the loop.
template <typename Result>
void read_then(WindowPort& window, std::size_t text_size, std::function<Result()> work,
               std::function<void(Result&)> answer) {
  if (text_size <= largest_text_read_on_loop) {
    Result result = work();
    answer(result);
    return;
  }
  off_loop_then(window, std::move(work), std::move(answer));
}

}  // namespace mirevo
