/*
 * Reads the updater settings from a JSON object and stops at the first member that is missing or
 * can't be read. It doesn't judge the values themselves: Updater::build refuses an empty endpoint
 * list and an unusable key.
 */
#include "shell/plugins/updater/settings.h"

#include "common/json/read.h"

namespace quillmark::shell::updater {

Result<UpdaterSettings> read_updater_settings(const nlohmann::json& entry) {
  if (!entry.is_object()) return json::invalid_type(entry, "the updater settings object");
  UpdaterSettings settings;
  const auto endpoints = entry.find("endpoints");
  if (endpoints == entry.end()) return json::missing_field("endpoints");
  QM_TRY_ASSIGN(settings.endpoints, json::read<std::vector<std::string>>(*endpoints));
  const auto pubkey = entry.find("pubkey");
  if (pubkey == entry.end()) return json::missing_field("pubkey");
  QM_TRY_ASSIGN(settings.pubkey, json::read<std::string>(*pubkey));
  const auto insecure = entry.find("dangerousInsecureTransportProtocol");
  // Absent or null leaves the default of false, so endpoints must then be HTTPS.
  if (insecure != entry.end() && !insecure->is_null()) {
    QM_TRY_ASSIGN(settings.dangerous_insecure_transport_protocol, json::read<bool>(*insecure));
  }
  return settings;
}

}  // namespace quillmark::shell::updater
