#include "dev_signin/refresh_tokens.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>

#include "common/files/atomic_file.h"

namespace dev_signin {

using Json = nlohmann::ordered_json;

namespace {

// The whole text of `file`; nothing when there is no file.
quillmark::Result<std::optional<std::string>> read_text(const std::filesystem::path& file) {
  std::error_code ec;
  const auto status = std::filesystem::status(file, ec);
  if (status.type() == std::filesystem::file_type::not_found) return std::optional<std::string>();
  if (ec) return quillmark::Error(file.string() + ": " + ec.message());
  if (!std::filesystem::is_regular_file(status)) {
    return quillmark::Error(file.string() + " is not a file");
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) return quillmark::Error("cannot open " + file.string());
  try {  // the stream's buffer throws when a read fails
    return std::optional<std::string>(std::string(std::istreambuf_iterator<char>(in), {}));
  } catch (const std::ios_base::failure& failure) {
    return quillmark::Error("cannot read " + file.string() + ": " + failure.what());
  }
}

}  // namespace

quillmark::Result<RefreshGrants> read_refresh_grants(const std::filesystem::path& file) {
  QM_TRY_ASSIGN(const auto text, read_text(file));
  if (!text) return RefreshGrants{};
  const Json document = Json::parse(*text, nullptr, false);
  RefreshGrants grants;
  if (!document.is_object() || !document.contains("refresh_tokens") ||
      !document["refresh_tokens"].is_array()) {
    return grants;
  }
  for (const Json& entry : document["refresh_tokens"]) {
    const bool well_formed = entry.is_object() && entry.contains("sha256") &&
                             entry["sha256"].is_string() && entry.contains("client_id") &&
                             entry["client_id"].is_string() && entry.contains("scope") &&
                             entry["scope"].is_string();
    if (!well_formed) continue;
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
