#pragma once
// The refresh tokens the service has issued and not yet retired, kept in the service's
// state folder so that a restart signs nobody out. The file holds each token's SHA-256
// (base64url) and what honouring it needs, never the token itself, and has mode 0600.

#include <filesystem>
#include <map>
#include <string>

#include "common/result.h"

namespace dev_signin {

inline constexpr const char* kRefreshTokenFile = "refresh-tokens.json";

struct RefreshGrant {
  std::string client_id;
  std::string scope;
  bool operator==(const RefreshGrant&) const = default;
};

// Token digest -> grant.
using RefreshGrants = std::map<std::string, RefreshGrant>;

// What `file` holds. A missing file holds none, and so does one that does not parse (the
// next write replaces it); entries of another shape are passed over. Something that is not
// a file in its place, or a file that cannot be read, is an error naming it.
quillmark::Result<RefreshGrants> read_refresh_grants(const std::filesystem::path& file);

// Replaces `file` with `grants` at once, never leaving it half written.
quillmark::Status write_refresh_grants(const std::filesystem::path& file,
                                       const RefreshGrants& grants);

}  // namespace dev_signin
