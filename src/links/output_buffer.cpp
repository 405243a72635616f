/*
 * Reserves the string first and only then advises the kernel on its pages, so the advice is in
 * place before the first write touches them.
 */
#include "links/output_buffer.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace mirevo {
namespace {

constexpr std::size_t huge_page = std::size_t{2} << 20;
constexpr std::size_t worth_huge_pages = 4 * huge_page;

// Only a hint: where the system has no huge pages for us, nothing changes.
void prefer_huge_pages(char* data, std::size_t size) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  // Rounded inward to whole 2 MiB pages, as the memory around them is not this buffer's: 8 MiB
  // starting at 3 MiB gives 4 to 10 MiB.
  const std::uintptr_t first = (start + huge_page - 1) & ~(std::uintptr_t{huge_page} - 1);
  const std::uintptr_t last = (start + size) & ~(std::uintptr_t{huge_page} - 1);
  if (last > first) madvise(data + (first - start), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

}  // namespace

std::string reserved_output(std::size_t capacity) {
  std::string out;
  out.reserve(capacity);
  if (capacity >= worth_huge_pages) prefer_huge_pages(out.data(), capacity);
  return out;
}

}  // namespace mirevo
