/*
 * Converts between the in-memory grant map and a JSON object whose "refresh_tokens" array has one
 * entry per digest. The reader accepts just the shape the writer produces, so key names must
 * change in both together.
 */
#include "dev_signin/refresh_tokens.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "common/files/atomic_file.h"

namespace dev_signin {

using Json = nlohmann::ordered_json;

RefreshGrants read_refresh_grants(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  // With exceptions turned off, malformed or empty input yields a discarded value, which fails the
  // is_object test below.
  const Json document =
      Json::parse(std::string(std::istreambuf_iterator<char>(in), {}), nullptr, false);
  RefreshGrants grants;
  if (!document.is_object() || !document.contains("refresh_tokens") ||
      !document["refresh_tokens"].is_array()) {
    return grants;
  }
  for (const Json& entry : document["refresh_tokens"]) {
    // Each contains check precedes its lookup because operator[] on a const Json requires the key
    // to exist.
    const bool well_formed = entry.is_object() && entry.contains("sha256") &&
                             entry["sha256"].is_string() && entry.contains("client_id") &&
                             entry["client_id"].is_string() && entry.contains("scope") &&
                             entry["scope"].is_string();
    if (!well_formed) continue;
    // If a digest repeats, the last entry wins.
    grants[entry["sha256"].get<std::string>()] = {entry["client_id"].get<std::string>(),
                                                  entry["scope"].get<std::string>()};
  }
  return grants;
}

quillmark::Status write_refresh_grants(const std::filesystem::path& file,
                                       const RefreshGrants& grants) {
  // An explicit array makes an empty map write [] rather than null.
  Json entries = Json::array();
  for (const auto& [digest, grant] : grants) {
    entries.push_back({{"sha256", digest}, {"client_id", grant.client_id}, {"scope", grant.scope}});
  }
  return quillmark::files::replace_file(file, Json{{"refresh_tokens", entries}}.dump(2) + "\n",
                                        0600);
}

}  // namespace dev_signin
