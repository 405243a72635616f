#pragma once
// UTF-8 text: what the terminal, Qt, JSON answers and web pages speak. It has
// types of its own, apart from the program's GB18030 texts, so that neither
// passes for the other and no operation that steps over two-byte characters
// runs over UTF-8: it becomes a program text only through core/charset.h.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace mirevo {

class Utf8View {
 public:
  constexpr Utf8View() = default;
  // Bytes the caller knows to be UTF-8 (an ill-formed sequence still reads as U+FFFD).
  constexpr explicit Utf8View(std::string_view bytes) : bytes_(bytes) {}
  // A literal of the sources, which are UTF-8.
  template <std::size_t N>
  constexpr Utf8View(const char (&literal)[N])  // NOLINT(google-explicit-constructor)
      : bytes_(literal, N - 1) {}

  constexpr std::string_view bytes() const { return bytes_; }

 private:
  std::string_view bytes_;
};

class Utf8 {
 public:
  Utf8() = default;
  explicit Utf8(std::string bytes) : bytes_(std::move(bytes)) {}

  const std::string& bytes() const& { return bytes_; }
  std::string bytes() && { return std::move(bytes_); }
  operator Utf8View() const { return Utf8View(bytes_); }  // NOLINT(google-explicit-constructor)

 private:
  std::string bytes_;
};

}  // namespace mirevo
