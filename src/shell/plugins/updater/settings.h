#pragma once
// The updater's entry of the plugin settings: the endpoint templates, the minisign public
// key and whether plain-HTTP endpoints are allowed. Other members (the Windows installer
// mode, artifact flags) mean nothing here and are ignored.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/result.h"

namespace quillmark::shell::updater {

struct UpdaterSettings {
  std::vector<std::string> endpoints;
  std::string pubkey;
  bool dangerous_insecure_transport_protocol = false;
};

// Reads the "updater" member of the plugin settings; a missing or malformed entry fails.
Result<UpdaterSettings> read_updater_settings(const nlohmann::json& entry);

}  // namespace quillmark::shell::updater
