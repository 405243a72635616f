#pragma once
// Result buffers for the codec. A large result is backed by huge pages where
// the system offers them: touching tens of megabytes page by page costs more
// than the decoding itself, and far more inside a virtual machine.
#include <cstddef>
#include <string>

namespace mirevo {

// `size` zero bytes, ready to be overwritten.
std::string output_buffer(std::size_t size);

}  // namespace mirevo
