#pragma once
// The "store" plugin: the key-value store facility of shell/plugins/store/store.h. It
// needs no setup; stores open on first use.

#include "shell/builder.h"

namespace quillmark::shell {

Plugin make_store_plugin();

}  // namespace quillmark::shell
