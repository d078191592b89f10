// The two JSON documents of a knowledge-item row (content and metadata columns): a text
// the reader accepts is written back to a text that reads back the same and is written
// again byte for byte, since the content hash is taken over the written text.

#include <tuple>

#include "contracts/knowledge_item/documents.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace quillmark::contracts;
using quillmark::fuzz::check;

auto fields(const ContentData& c) {
  return std::tie(c.content, c.language, c.url, c.format, c.file_name, c.source_url, c.version,
                  c.thumbnail, c.favicon, c.specification);
}
auto fields(const DocumentMetadata& m) {
  return std::tie(m.description, m.tags, m.project_name, m.is_starred);
}

template <class Read, class Write>
void round_trip(std::string_view text, Read read, Write write, std::string_view name) {
  auto first = read(text);
  if (!first) return;
  const std::string written = write(*first);
  auto again = read(written);
  check(static_cast<bool>(again), "its own text does not read back", name);
  check(fields(*again) == fields(*first), "read back differently", name);
  check(write(*again) == written, "written differently the second time", name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = quillmark::fuzz::as_text(data, size);
  round_trip(text, read_content_data, write_content_data, "content");
  round_trip(text, read_document_metadata, write_document_metadata, "metadata");
  return 0;
}
