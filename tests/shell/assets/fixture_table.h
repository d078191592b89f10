#pragma once
// The table the build generates from tests/shell/assets/fixture_dist, and the test policy.

#include <string_view>

#include "shell/assets/embedded_asset_table.h"

namespace quillmark::shell::assets {

const EmbeddedAssetTable& fixture_assets();

}  // namespace quillmark::shell::assets

namespace quillmark::shell::assets::testing {

// Same shape as the program's: six directives, four script-src sources.
inline constexpr std::string_view kConfiguredPolicy =
    "default-src 'self'; "
    "connect-src 'self' ipc: https://*.auth0.com https://eu-assets.i.posthog.com "
    "https://eu.i.posthog.com http://localhost:*; "
    "script-src 'self' 'unsafe-inline' 'unsafe-eval' https://eu-assets.i.posthog.com; "
    "style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: https:; "
    "font-src 'self' data:;";

inline constexpr std::string_view kEmptyTextHash =
    "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='";

}  // namespace quillmark::shell::assets::testing
