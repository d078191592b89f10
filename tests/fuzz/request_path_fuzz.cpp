// From a request URL of the web view to the embedded file that answers it. A URL outside
// the program's origin asks for the entry document; a path whose every byte is escaped
// decodes to itself; and every request ends at some file: the first of the path, the path
// with ".html", with "/index.html", and the entry document that the table holds (the
// empty path of "app://localhost//" included).

#include <string>

#include "common/text/utf8.h"
#include "fuzz/fuzz_support.h"
#include "shell/app_origin.h"
#include "shell/assets/embedded.h"
#include "shell/assets/request_path.h"
#include "shell/assets/serve.h"

namespace {

using namespace quillmark::shell::assets;
using quillmark::fuzz::check;
using quillmark::shell::kAppOrigin;

std::string escaped(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) out.append({'%', kHex[c >> 4], kHex[c & 15]});
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto input = quillmark::fuzz::as_text(data, size);
  const std::string path = request_path(input);
  check(quillmark::text::lossy_utf8(path) == path, "the path is not UTF-8", path);
  if (!input.starts_with(kAppOrigin)) check(path == "index.html", "a foreign URL", path);

  // A path as the page would escape it (UTF-8 text, no leading or trailing "/").
  const std::string plain = quillmark::text::lossy_utf8(input);
  if (!plain.empty() && plain.front() != '/' && plain.back() != '/') {
    const std::string url = std::string(kAppOrigin) + "/" + escaped(plain);
    check(request_path(url) == plain, "an escaped path decodes differently", request_path(url));
  }

  const auto& table = embedded_assets();
  auto found = find_asset(table, path);
  check(static_cast<bool>(found), "no file answers", path);
  for (const std::string& candidate :
       {path, path + ".html", path + "/index.html", std::string("index.html")}) {
    const AssetPathKey key(candidate);
    if (!table.get(key)) continue;
    check(found->key == key, "not the first file the table holds", found->key.str());
    break;
  }
  return 0;
}
