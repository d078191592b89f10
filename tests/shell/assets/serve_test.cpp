/*
 * Runs serve_asset against the fixture table and checks the whole answer: status, headers, body
 * and log records. A URL is reduced to a path and looked up as it stands, then with ".html", then
 * with "/index.html", and at last as the entry document. Served HTML gets its nonces filled and a
 * policy header whose sources must match the body. The helpers turn headers, body, log lines and
 * directives into plain values for comparison; the last test damages the table to reach the error
 * path.
 */
#include "shell/assets/serve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/log.h"
#include "fixture_table.h"

namespace quillmark::shell::assets {
namespace {

using testing::kConfiguredPolicy;
using testing::kEmptyTextHash;

constexpr std::string_view kOrigin = "app://localhost";

// A map ignores header order and keeps the first of any repeated name.
std::map<std::string, std::string> headers_of(const AssetResponse& response) {
  return {response.headers.begin(), response.headers.end()};
}

std::string body_of(const AssetResponse& response) {
  return {response.body.begin(), response.body.end()};
}

// The marker text makes a key missing from the fixture show up as a body mismatch.
std::string file_text(std::string_view key) {
  auto bytes = fixture_assets().get(AssetPathKey(key));
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<absent>");
}

// Collects the records written while it lives.
class RecordedLog {
 public:
  // The sink captures this and appends to lines_. That member is declared before id_, so it is
  // already constructed when the sink is added.
  RecordedLog()
      : id_(log::add_sink([this](std::string_view line) { lines_.emplace_back(line); })) {}
  // The sink must go before lines_ is destroyed, since it writes there.
  ~RecordedLog() { log::remove_sink(id_); }
  // The lines with their date and time cut off: "[target][LEVEL] message".
  std::vector<std::string> records() const {
    // Pending records have to reach the sink before lines_ is read.
    log::flush();
    std::vector<std::string> out;
    // Only the length of the sample stamp matters, 22 characters. substr throws on a line shorter
    // than that.
    for (const auto& line : lines_)
      out.push_back(line.substr(std::string_view("[2026-12-19][00:53:32]").size()));
    return out;
  }

 private:
  std::vector<std::string> lines_;
  int id_;
};

TEST(ServeAsset, AnswersFromTheTable) {
  struct Case {
    const char* url;
    const char* served_key;
    const char* type;
  };
  // The content type does not simply follow the served file: missing/logo.svg gets the entry
  // document's body but is still labelled image/svg+xml. Key lookup is case-sensitive, so
  // INDEX.HTML reaches the entry document only as a fallback. A URL of another origin gets the
  // entry document even when its path names a real asset.
  const Case cases[] = {
      {"app://localhost/", "/index.html", "text/html"},
      {"app://localhost", "/index.html", "text/html"},
      {"app://localhost/index.html", "/index.html", "text/html"},
      {"app://localhost/assets/index-Fx1a2B.js?v=2#top", "/assets/index-Fx1a2B.js",
       "text/javascript"},
      {"app://localhost/assets/index%2DFx1a2B.js", "/assets/index-Fx1a2B.js", "text/javascript"},
      {"app://localhost/assets/index-St9z8Y.css", "/assets/index-St9z8Y.css", "text/css"},
      {"app://localhost/favicons/favicon-96x96.png", "/favicons/favicon-96x96.png", "image/png"},
      {"app://localhost/favicons/favicon.ico", "/favicons/favicon.ico", "image/vnd.microsoft.icon"},
      {"app://localhost/assets/Assistant-Regular-Ee55.woff2",
       "/assets/Assistant-Regular-Ee55.woff2", "application/font-woff"},
      {"app://localhost/favicons/favicon.svg", "/favicons/favicon.svg", "image/svg+xml"},
      {"app://localhost/favicons/site.webmanifest", "/favicons/site.webmanifest", "text/html"},
      {"app://localhost/items/code-snippet/new", "/index.html", "text/html"},
      {"app://localhost/assets/", "/index.html", "text/html"},
      {"app://localhost/INDEX.HTML", "/index.html", "text/html"},
      {"app://localhost/missing/logo.svg", "/index.html", "image/svg+xml"},
      {"app://localhost/guide", "/guide.html", "text/html"},
      {"app://localhost/docs/", "/docs/index.html", "text/html"},
      {"app://localhost/assets/../index.html", "/index.html", "text/html"},
      {"app://localhost/..%2F..%2Fetc%2Fpasswd", "/index.html", "text/html"},
      {"https://elsewhere.test/assets/index-Fx1a2B.js", "/index.html", "text/html"},
  };
  for (const Case& c : cases) {
    auto response = serve_asset(fixture_assets(), c.url, kOrigin, kConfiguredPolicy);
    ASSERT_TRUE(response.ok()) << c.url;
    EXPECT_EQ(response->status, 200) << c.url;
    auto headers = headers_of(*response);
    EXPECT_EQ(headers["Access-Control-Allow-Origin"], kOrigin) << c.url;
    EXPECT_EQ(headers["Content-Type"], c.type) << c.url;
    // Whether a policy is sent depends on the file served, not on the content type, so the missing
    // logo.svg has one. The check uses count because operator[] would insert the name it looks
    // for.
    const bool html = std::string_view(c.served_key).ends_with(".html");
    EXPECT_EQ(headers.count("Content-Security-Policy"), html ? 1u : 0u) << c.url;
    EXPECT_EQ(body_of(*response), file_text(c.served_key)) << c.url;
  }
}

TEST(ServeAsset, FallbacksWriteTheirDebugRecords) {
  struct Case {
    const char* url;
    std::vector<std::string> records;
  };
  // Each failed step writes one record naming the next candidate, so an exact hit writes none,
  // guide one, docs two and the entry document fallback three. The names have no trailing slash
  // because the path is trimmed first.
  const Case cases[] = {
      {"app://localhost/assets/index-Fx1a2B.js", {}},
      {"app://localhost/guide",
       {"[shell::assets][DEBUG] Asset `guide` not found; fallback to guide.html"}},
      {"app://localhost/docs",
       {"[shell::assets][DEBUG] Asset `docs` not found; fallback to docs.html",
        "[shell::assets][DEBUG] Asset `docs` not found; fallback to docs/index.html"}},
      {"app://localhost/assets/",
       {"[shell::assets][DEBUG] Asset `assets` not found; fallback to assets.html",
        "[shell::assets][DEBUG] Asset `assets` not found; fallback to assets/index.html",
        "[shell::assets][DEBUG] Asset `assets` not found; fallback to index.html"}},
  };
  for (const Case& c : cases) {
    RecordedLog log;
    ASSERT_TRUE(serve_asset(fixture_assets(), c.url, kOrigin, kConfiguredPolicy).ok());
    EXPECT_EQ(log.records(), c.records) << c.url;
  }
}

// Splits one directive of a policy header into its sources, and gives an empty list when the
// directive is absent. For "style-src 'self' x" the scan starts at 10, finds the space at 16,
// takes 'self', and continues at 17 with "x". Bounding each search by end keeps the next directive
// out, and also turns npos into the end of the header.
std::vector<std::string> sources_of(const std::string& header, const std::string& directive) {
  std::vector<std::string> sources;
  const std::size_t at = header.find(directive + " ");
  if (at == std::string::npos) return sources;
  const std::size_t end = std::min(header.find(';', at), header.size());
  std::size_t pos = at + directive.size() + 1;
  while (pos < end) {
    std::size_t next = std::min(header.find(' ', pos), end);
    sources.push_back(header.substr(pos, next - pos));
    pos = next + 1;
  }
  return sources;
}

TEST(ServeAsset, EntryDocumentPolicyCarriesEveryHashOnce) {
  const auto& table = fixture_assets();
  auto response = serve_asset(table, "app://localhost/", kOrigin, kConfiguredPolicy);
  ASSERT_TRUE(response.ok());
  const std::string header = headers_of(*response)["Content-Security-Policy"];

  // Order matters here: the four configured sources, then the hash belonging to the page, then the
  // table's script hashes.
  std::vector<std::string> expected = {"'self'", "'unsafe-inline'", "'unsafe-eval'",
                                       "https://eu-assets.i.posthog.com",
                                       std::string(kEmptyTextHash)};
  for (const auto& hash : table.script_hashes()) expected.emplace_back(hash.source);
  EXPECT_EQ(sources_of(header, "script-src"), expected);
  EXPECT_EQ(sources_of(header, "style-src"),
            (std::vector<std::string>{"'self'", "'unsafe-inline'"}));
  EXPECT_EQ(header.find("'nonce-"), std::string::npos);
  // The other directives stay as configured, joined by "; " without a final ";".
  EXPECT_NE(header.find("default-src 'self'; connect-src 'self' ipc: "), std::string::npos);
  EXPECT_TRUE(header.ends_with("font-src 'self' data:"));
  // Six directives have five separators between them.
  EXPECT_EQ(std::count(header.begin(), header.end(), ';'), 5);
}

TEST(ServeAsset, HtmlBodiesAreTextWithNoncesFilled) {
  auto nonces = serve_asset(fixture_assets(), "app://localhost/pages/nonces.html", kOrigin,
                            kConfiguredPolicy);
  ASSERT_TRUE(nonces.ok());
  const std::string body = body_of(*nonces);
  // The shared beginning of the placeholders must be gone, so no placeholder of either kind is
  // left in the body.
  EXPECT_EQ(body.find("__QUILLMARK_"), std::string::npos);
  const std::string header = headers_of(*nonces)["Content-Security-Policy"];
  const auto script_sources = sources_of(header, "script-src");
  ASSERT_GE(script_sources.size(), 6u);
  // Indexes 0 to 3 hold the configured sources, so the two script nonces sit at 4 and 5, ahead of
  // the hashes.
  for (int i : {4, 5}) {
    const std::string& source = script_sources[i];
    ASSERT_TRUE(source.starts_with("'nonce-")) << source;
    // Drops the seven characters of "'nonce-" and the closing quote: "'nonce-12'" has ten
    // characters, so two remain, "12".
    const std::string number = source.substr(7, source.size() - 8);
    EXPECT_NE(body.find("nonce=\"" + number + "\""), std::string::npos) << number;
  }
  EXPECT_TRUE(sources_of(header, "style-src")[2].starts_with("'nonce-"));

  auto latin1 = serve_asset(fixture_assets(), "app://localhost/pages/latin1.html", kOrigin,
                            kConfiguredPolicy);
  ASSERT_TRUE(latin1.ok());
  // The byte that is not valid UTF-8 becomes a replacement character, while the valid four-byte
  // sequence after it passes through unchanged.
  EXPECT_NE(body_of(*latin1).find("caf\xEF\xBF\xBD \xF0\x9F\x98\x80"), std::string::npos);

  auto without_policy = serve_asset(fixture_assets(), "app://localhost/", kOrigin, "");
  ASSERT_TRUE(without_policy.ok());
  EXPECT_EQ(headers_of(*without_policy).count("Content-Security-Policy"), 0u);
}

TEST(ServeAsset, DamagedEntryDocumentIsAssetNotFound) {
  const auto& base = fixture_assets();
  std::vector<FileMap::Entry> entries(base.iterate().begin(), base.iterate().end());
  // Halving each view leaves the fixture's bytes alone. Keys, displacements and hash key stay the
  // same, so lookups still succeed and only decompression fails.
  for (auto& entry : entries) entry.value = entry.value.first(entry.value.size() / 2);
  const EmbeddedAssetTable damaged(
      FileMap(base.files().displacements(), entries, base.files().hash_key()), base.script_hashes(),
      base.page_hashes());

  RecordedLog log;
  auto response = serve_asset(damaged, "app://localhost/items", kOrigin, kConfiguredPolicy);
  ASSERT_FALSE(response.ok());
  // The error names the path that was requested, not the entry document that was tried last.
  EXPECT_EQ(response.error().outermost(), "asset not found: items");
  ASSERT_FALSE(log.records().empty());
  EXPECT_EQ(log.records().back(), "[shell::assets][ERROR] asset not found: items");
}

}  // namespace
}  // namespace quillmark::shell::assets
