/*
 * Answers a request in one pass: URL to path, path to stored file, file to headers and body. The
 * key that matched travels with the bytes, because the fallback can end at a different file than
 * the one asked for. The requested path helps to pick the media type, while the found key decides
 * whether the response is handled as a page and which hashes its policy gets.
 */
#include "shell/assets/serve.h"

#include "common/log.h"
#include "common/text/utf8.h"
#include "shell/assets/content_type.h"
#include "shell/assets/page_policy.h"
#include "shell/assets/request_path.h"

namespace quillmark::shell::assets {
namespace {

constexpr std::string_view kLogTarget = "shell::assets";

std::optional<FoundAsset> try_key(const EmbeddedAssetTable& table, std::string_view candidate) {
  AssetPathKey key(candidate);
  auto bytes = table.get(key);
  // A stream that does not decode counts as absent, so find_asset goes on to the next candidate.
  if (!bytes) return std::nullopt;
  return FoundAsset{std::move(key), std::move(*bytes)};
}

void log_fallback(std::string_view path, std::string_view to) {
  std::string line = "Asset `";
  line += path;
  line += "` not found; fallback to ";
  line += to;
  log::debug(kLogTarget, line);
}

bool is_html_key(const AssetPathKey& key) {
  return key.str().size() > 4 && key.str().ends_with(".html");
}

}  // namespace

Result<FoundAsset> find_asset(const EmbeddedAssetTable& table, std::string_view path) {
  if (auto found = try_key(table, path)) return std::move(*found);

  const std::string with_html = std::string(path) + ".html";
  log_fallback(path, with_html);
  if (auto found = try_key(table, with_html)) return std::move(*found);

  const std::string with_index = std::string(path) + "/index.html";
  log_fallback(path, with_index);
  if (auto found = try_key(table, with_index)) return std::move(*found);

  log_fallback(path, "index.html");
  if (auto found = try_key(table, "index.html")) return std::move(*found);

  Error error("asset not found: " + std::string(path));
  log::error(kLogTarget, error.outermost());
  return error;
}

Result<AssetResponse> serve_asset(const EmbeddedAssetTable& table, std::string_view request_url,
                                  std::string_view window_origin, std::string_view configured_csp) {
  const std::string path = request_path(request_url);
  QM_TRY_ASSIGN(FoundAsset found, find_asset(table, path));

  AssetResponse response{200, {}, {}};
  response.headers.emplace_back("Access-Control-Allow-Origin", std::string(window_origin));
  // Has to come before the bytes are moved into the body below.
  response.headers.emplace_back("Content-Type", std::string(content_type(found.bytes, path)));

  if (!is_html_key(found.key)) {
    response.body = std::move(found.bytes);
    return response;
  }
  // Pages are repaired to valid UTF-8 and may differ from the stored bytes; other files go out
  // unchanged.
  std::string document = text::lossy_utf8(
      std::string_view(reinterpret_cast<const char*>(found.bytes.data()), found.bytes.size()));
  if (!configured_csp.empty()) {
    response.headers.emplace_back(
        "Content-Security-Policy",
        page_policy(configured_csp, table.policy_hashes(found.key), document));
  }
  // Copied after page_policy has put the nonces into the document; an earlier copy would still
  // hold the placeholders.
  response.body.assign(document.begin(), document.end());
  return response;
}

}  // namespace quillmark::shell::assets
