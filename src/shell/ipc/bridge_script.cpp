#include "shell/ipc/bridge_script.h"

#include "shell/page_scripts/bridge_js.h"

namespace quillmark::shell::ipc {

namespace {

constexpr std::string_view kKeyPlaceholder = "@CALL_KEY@";

}  // namespace

std::string bridge_script(std::string_view call_key) {
  // The key stands as a literal inside the script's own closure, out of reach of the page.
  std::string script(kBridgeScript);
  script.replace(script.find(kKeyPlaceholder), kKeyPlaceholder.size(), call_key);
  return script;
}

}  // namespace quillmark::shell::ipc
