#pragma once
// The "oauth" plugin: the loopback callback server of shell/plugins/oauth/callback_server.h.
// It needs no setup; each sign-in starts a server of its own.

#include "shell/builder.h"

namespace quillmark::shell {

Plugin make_oauth_plugin();

}  // namespace quillmark::shell
