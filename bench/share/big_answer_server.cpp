// A loopback server whose share page or address-query answer is as large as
// asked, for measuring what mirevo-cli resolve does with such an answer
// (big_answers.sh). The bodies are streamed, so the server itself stays small.
//
//   big-answer-server KIB   prints its port, then serves until killed
//   /file/bigpage    a share page of KIB kibibytes, its facts and query block at the end
//   /file/bigquery   an ordinary share page whose query answer has KIB kibibytes of mirrors
//   ?chunked=1       the same without Content-Length
#include <httplib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const std::string page_end =
    "<script>var file_name: 'big.zip', file_size: '300MB', time: \"2026-12-13\";\n"
    "$.ajax({ url: \"/?ct=bigquery&ac=download\", success: function(r) {} });</script></body></html>\n";
const std::string page_filler = "<div class=\"ad\"><a href=\"/ad\">\xe6\x8e\xa8\xe8\x8d\x90</a></div>\n";
const std::string query_start = "{\"state\":true,\"data\":[";
const std::string query_entry =
    "{\"url\":\"http:\\/\\/mirror-d.example\\/dl\\/abc123?t=1\",\"desc\":\"\\u5907\\u4efd\"},";
const std::string query_end =
    "{\"url\":\"http:\\/\\/mirror-a.example\\/dl\\/abc123?t=1\",\"desc\":\"\\u7535\\u4fe1\"}]}";

struct Body {
  std::size_t size;
  std::string head;
  std::string filler;  // repeated between head and tail, the last copy cut short
  std::string tail;

  // Up to a mebibyte of the body from the offset on.
  std::string block_at(std::size_t offset) const {
    const std::size_t end = std::min(size, offset + (std::size_t{1} << 20));
    const std::size_t tail_start = size - tail.size();
    std::string block;
    block.reserve(end - offset);
    for (std::size_t i = offset; i < end;) {
      std::size_t take = 0;
      if (i < head.size()) {
        take = std::min(head.size(), end) - i;
        block.append(head, i, take);
      } else if (i >= tail_start) {
        take = end - i;
        block.append(tail, i - tail_start, take);
      } else {
        const std::size_t at = (i - head.size()) % filler.size();
        take = std::min({filler.size() - at, tail_start - i, end - i});
        block.append(filler, at, take);
      }
      i += take;
    }
    return block;
  }
};

void serve(const Body& body, const httplib::Request& request, httplib::Response& response, const char* type) {
  auto provide = [body](std::size_t offset, httplib::DataSink& sink) {
    if (offset >= body.size) {
      sink.done();
      return true;
    }
    const std::string block = body.block_at(offset);
    return sink.write(block.data(), block.size());
  };
  if (request.has_param("chunked")) {
    response.set_chunked_content_provider(type, provide);
  } else {
    response.set_content_provider(body.size, type,
                                  [provide](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    return provide(offset, sink);
                                  });
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: big-answer-server KIB\n");
    return 2;
  }
  const std::size_t size = std::max<std::size_t>(std::strtoul(argv[1], nullptr, 10), 1) << 10;
  httplib::Server server;
  const Body page{size, "<html><body>\n", page_filler, page_end};
  const Body query{size, query_start, query_entry, query_end};
  server.Get("/file/bigpage", [&](const httplib::Request& request, httplib::Response& response) {
    serve(page, request, response, "text/html; charset=utf-8");
  });
  server.Get("/file/bigquery", [&](const httplib::Request&, httplib::Response& response) {
    response.set_content("<html><body>\n" + page_end, "text/html; charset=utf-8");
  });
  server.Get("/", [&](const httplib::Request& request, httplib::Response& response) {
    serve(query, request, response, "application/json");
  });
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) return 1;
  std::printf("%d\n", port);
  std::fflush(stdout);
  server.listen_after_bind();
}
