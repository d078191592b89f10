#pragma once
// Endpoint templates: "{{current_version}}", "{{target}}" and "{{arch}}", also in their
// percent-encoded spelling, are replaced by the running version, operating system and
// processor architecture.

#include <string>
#include <string_view>

#include "common/result.h"

namespace quillmark::shell::updater {

inline constexpr std::string_view kTarget = "linux";
inline constexpr std::string_view kArch = "x86_64";

std::string fill_endpoint(std::string_view endpoint, std::string_view current_version,
                          std::string_view target, std::string_view arch);

// Refuses an endpoint that is not HTTPS unless plain HTTP has been allowed explicitly.
Status require_secure_endpoint(std::string_view endpoint, bool allow_insecure);

}  // namespace quillmark::shell::updater
