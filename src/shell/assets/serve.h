#pragma once
// Answers one request of the main web view from the embedded table. Every path ends at
// some file: an unknown one falls back to the entry document, so the interface's router
// sees every route. HTML pages carry the content security policy with the table's hashes.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/result.h"
#include "shell/assets/embedded_asset_table.h"

namespace quillmark::shell::assets {

struct AssetResponse {
  int status;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<uint8_t> body;
};

// The first candidate key of `path` that the table holds: the path itself, then with
// ".html", then with "/index.html", then "index.html". Each fallback writes a debug record.
struct FoundAsset {
  AssetPathKey key;
  std::vector<std::uint8_t> bytes;
};
Result<FoundAsset> find_asset(const EmbeddedAssetTable& table, std::string_view path);

// Fails with "asset not found: <path>" only when even the entry document does not decode.
// An empty `configured_csp` means no policy: no header and no nonces.
Result<AssetResponse> serve_asset(const EmbeddedAssetTable& table, std::string_view request_url,
                                  std::string_view window_origin, std::string_view configured_csp);

}  // namespace quillmark::shell::assets
