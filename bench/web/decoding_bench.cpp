// program_text_of_page on a 1 MiB mostly-Chinese page, beside glibc iconv converting
// the same bytes to code page 936 in the same run.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <string>

#include "web/response_text.h"

namespace {

const std::string& chinese_page() {
  static const std::string page = [] {
    const std::string line =
        "<li class=\"file\"><a href=\"/s/abc123\">文件分享</a>上传时间：2010-05-01 文件大小：12.5MB "
        "电信下载、联通下载、备用下载。请登录后查看。</li>\n";
    std::string text;
    while (text.size() < (1u << 20)) text += line;
    return text;
  }();
  return page;
}

void program_text_of_page_page(benchmark::State& state) {
  const std::string& page = chinese_page();
  for (auto _ : state) benchmark::DoNotOptimize(mirevo::program_text_of_page(page));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(program_text_of_page_page);

void iconv_page(benchmark::State& state) {
  const std::string& page = chinese_page();
  iconv_t converter = iconv_open("CP936", "UTF-8");
  for (auto _ : state) {
    std::string out(page.size(), '\0');  // code page 936 never needs more bytes than UTF-8 here
    char* in = const_cast<char*>(page.data());
    std::size_t in_left = page.size();
    char* at = out.data();
    std::size_t out_left = out.size();
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    iconv(converter, &in, &in_left, &at, &out_left);
    out.resize(out.size() - out_left);
    benchmark::DoNotOptimize(out);
  }
  iconv_close(converter);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(iconv_page);

}  // namespace
