#pragma once
// The page side of the IPC bridge, injected into the top frame of the main web view before
// any page script runs. It defines window.__QUILLMARK_INTERNALS__.invoke(cmd, args = {},
// options): a Promise of the command's value that rejects with the plain error text.
// `args` may be raw bytes (Uint8Array, another typed array view, or ArrayBuffer), sent
// with `options.headers` (a plain object or a Headers instance).
//
// Every message starts with `call_key`, which only this script holds: the handler is
// reachable from every frame of the view, and the key is what tells the top frame's
// bridge from a script in a child frame.

#include <string>
#include <string_view>

namespace quillmark::shell::ipc {

std::string bridge_script(std::string_view call_key);

}  // namespace quillmark::shell::ipc
