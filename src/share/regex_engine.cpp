#include "share/regex_engine.h"

#include "core/charset.h"

namespace mirevo {
namespace {

// A download-address response is a few kilobytes; these bounds leave it far
// behind and stop a hostile one long before it can hang the window.
constexpr std::uint32_t match_limit = 10'000'000;
constexpr std::uint32_t heap_limit_kib = 64 * 1024;
constexpr std::size_t jit_stack_start = std::size_t{32} << 10;
constexpr std::size_t jit_stack_max = std::size_t{1} << 20;

PCRE2_SPTR code_units(std::string_view utf8) { return reinterpret_cast<PCRE2_SPTR>(utf8.data()); }

std::size_t next_char(std::string_view utf8, std::size_t at) {
  ++at;
  while (at < utf8.size() && (static_cast<unsigned char>(utf8[at]) & 0xC0) == 0x80) ++at;
  return at;
}

struct MatchContextFree {
  void operator()(pcre2_match_context* p) const { pcre2_match_context_free(p); }
};
using MatchContext = std::unique_ptr<pcre2_match_context, MatchContextFree>;

// Scratch memory of the JIT, one per thread: making it per engine would map
// and unmap a megabyte on every compile.
pcre2_jit_stack* jit_stack() {
  struct JitStackFree {
    void operator()(pcre2_jit_stack* p) const { pcre2_jit_stack_free(p); }
  };
  thread_local std::unique_ptr<pcre2_jit_stack, JitStackFree> stack(
      pcre2_jit_stack_create(jit_stack_start, jit_stack_max, nullptr));
  return stack.get();
}

MatchContext match_limits() {
  MatchContext limits(pcre2_match_context_create(nullptr));
  if (!limits) return limits;
  pcre2_set_match_limit(limits.get(), match_limit);
  pcre2_set_heap_limit(limits.get(), heap_limit_kib);
  if (pcre2_jit_stack* stack = jit_stack()) pcre2_jit_stack_assign(limits.get(), nullptr, stack);
  return limits;
}

Text captured(Utf8View text, const PCRE2_SIZE* ovector, int group) {
  const auto pair = 2 * static_cast<std::size_t>(group);
  const PCRE2_SIZE begin = ovector[pair];
  const PCRE2_SIZE end = ovector[pair + 1];
  if (begin == PCRE2_UNSET || end < begin) return {};
  return gb18030_from_utf8(Utf8View(text.bytes().substr(begin, end - begin)));
}

}  // namespace

RegexMatcher::Engine::Engine(const Text& pattern) {
  // "." stops at a line feed only, as in the scripting engines; \uXXXX works.
  std::unique_ptr<pcre2_compile_context, void (*)(pcre2_compile_context*)> settings(
      pcre2_compile_context_create(nullptr), pcre2_compile_context_free);
  if (!settings) return;
  pcre2_set_newline(settings.get(), PCRE2_NEWLINE_LF);
  const std::uint32_t options = PCRE2_UTF | PCRE2_ALT_BSUX | PCRE2_CASELESS | PCRE2_MULTILINE;

  const std::string utf8 = utf8_from_gb18030(pattern).bytes();
  int error = 0;
  PCRE2_SIZE error_offset = 0;
  code_.reset(pcre2_compile(code_units(utf8), utf8.size(), options, &error, &error_offset, settings.get()));
  if (!code_) return;

  // Lazy groups over a long line are quadratic in the interpreter and linear
  // in the JIT; without JIT support the interpreter still runs, under limits.
  pcre2_jit_compile(code_.get(), PCRE2_JIT_COMPLETE);
}

std::optional<std::vector<RegexMatcher::Match>> RegexMatcher::Engine::find_all(Utf8View text) const {
  const std::string_view utf8 = text.bytes();
  const MatchContext limits = match_limits();
  std::unique_ptr<pcre2_match_data, void (*)(pcre2_match_data*)> data(
      code_ ? pcre2_match_data_create_from_pattern(code_.get(), nullptr) : nullptr, pcre2_match_data_free);
  if (!limits || !data) return std::nullopt;
  std::uint32_t groups = 0;
  pcre2_pattern_info(code_.get(), PCRE2_INFO_CAPTURECOUNT, &groups);

  std::vector<Match> matches;
  for (std::size_t start = 0; start <= utf8.size();) {
    const int rc =
        pcre2_match(code_.get(), code_units(utf8), utf8.size(), start, 0, data.get(), limits.get());
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc < 0) return std::nullopt;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
    Match match;
    for (std::uint32_t g = 1; g <= groups; ++g) {
      match.submatches.push_back(captured(text, ovector, static_cast<int>(g)));
    }
    matches.push_back(std::move(match));
    // An empty match would be found again at the same place: step one character on.
    start = ovector[1] > ovector[0] ? ovector[1] : next_char(utf8, ovector[0]);
  }
  return matches;
}

}  // namespace mirevo
