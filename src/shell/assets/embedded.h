#pragma once
// The program's own web interface, generated from the front-end build at build time and
// linked in through the qm_embedded_assets library.

#include "shell/assets/embedded_asset_table.h"

namespace quillmark::shell::assets {

const EmbeddedAssetTable& embedded_assets();

}  // namespace quillmark::shell::assets
