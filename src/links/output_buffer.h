#pragma once
// Result buffers for the codec. A large result is backed by huge pages where
// the system offers them: touching tens of megabytes page by page costs more
// than the decoding itself, and far more inside a virtual machine.
#include <cstddef>
#include <string>

namespace mirevo {

// An empty string with room for `capacity` bytes, none of it touched yet, so
// that appending writes each page once.
std::string reserved_output(std::size_t capacity);

}  // namespace mirevo
