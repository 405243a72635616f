/*
 * Moves length-prefixed messages over plain file descriptors. Reading takes the length first,
 * holds it against the limit and then fetches the body; writing sends the length and then the
 * body. Both directions go through loops that carry on after short transfers. After a too_large
 * frame the body is still waiting in the input, so the caller has to pass its length to skip_bytes
 * before the next read_frame, or body bytes would be taken for a length.
 */
#include "app/host_frames.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace mirevo::browser {
namespace {

// False when the input ends (or fails) before `size` bytes came.
bool read_exactly(int fd, char* into, std::size_t size) {
  while (size > 0) {
    const ssize_t got = ::read(fd, into, size);
    if (got < 0 && errno == EINTR) continue;
    // Zero is the end of the input; a negative result here is an error other than EINTR.
    if (got <= 0) return false;
    into += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

bool write_exactly(int fd, const char* from, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, from, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    from += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

Frame read_frame(int fd) {
  Frame frame;
  char length_bytes[sizeof(std::uint32_t)];
  if (!read_exactly(fd, length_bytes, sizeof length_bytes)) return frame;
  std::memcpy(&frame.length, length_bytes, sizeof frame.length);
  // Checked before the resize, so that a length near 4 GiB claims no memory.
  if (frame.length > largest_message) {
    frame.state = Frame::State::too_large;
    return frame;
  }
  frame.body.resize(static_cast<qsizetype>(frame.length));
  // A fresh Frame drops the half-filled body and says ended, with length 0.
  if (!read_exactly(fd, frame.body.data(), frame.length)) return {};
  frame.state = Frame::State::message;
  return frame;
}

bool skip_bytes(int fd, std::uint32_t count) {
  char scratch[64 * 1024];
  while (count > 0) {
    // A count of 150000 goes in pieces of 65536, 65536 and 18928 bytes.
    const std::uint32_t piece = std::min<std::uint32_t>(count, sizeof scratch);
    if (!read_exactly(fd, scratch, piece)) return false;
    count -= piece;
  }
  return true;
}

bool write_frame(int fd, const QByteArray& body) {
  const auto length = static_cast<std::uint32_t>(body.size());
  char length_bytes[sizeof length];
  std::memcpy(length_bytes, &length, sizeof length);
  return write_exactly(fd, length_bytes, sizeof length_bytes) &&
         write_exactly(fd, body.constData(), static_cast<std::size_t>(body.size()));
}

}  // namespace mirevo::browser
