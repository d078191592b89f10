#pragma once
// The update server's release document: "version", "notes", "pub_date" (RFC 3339), and
// either "platforms" with an entry per "<target>-<arch>" holding "url" and "signature",
// or "url" and "signature" at the top level.

#include <optional>
#include <string>
#include <string_view>

#include "common/result.h"
#include "shell/plugins/updater/semver.h"

namespace quillmark::shell::updater {

struct Release {
  std::string version_text;  // as the server wrote it
  SemanticVersion version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  std::string url;
  std::string signature;  // base64 of the .minisig file
};

Result<Release> parse_release(std::string_view body, std::string_view platform_key);

}  // namespace quillmark::shell::updater
