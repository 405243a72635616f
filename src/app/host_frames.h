#pragma once
// The browsers' native-messaging framing, both ways: a 4-byte length in the
// machine's byte order, then that many bytes of UTF-8 JSON.
#include <QByteArray>
#include <cstdint>

namespace mirevo::browser {

// A page can make its extension send anything; more than this is refused.
inline constexpr std::uint32_t largest_message = 1024 * 1024;

struct Frame {
  enum class State {
    message,    // `body` holds the whole message
    too_large,  // the length says more than largest_message; nothing of it was read
    ended,      // the input ended before a whole message (or right before one)
  };
  State state = State::ended;
  QByteArray body;
  std::uint32_t length = 0;  // what the length said
};

// Reads the next frame from `fd`, waiting for its bytes; a read cut by a
// signal is read again.
Frame read_frame(int fd);

// Reads past `count` bytes (a refused message) without keeping them; false
// when the input ends first.
bool skip_bytes(int fd, std::uint32_t count);

// Writes the frame whole; false when it could not be written (the browser
// has gone).
bool write_frame(int fd, const QByteArray& body);

}  // namespace mirevo::browser
