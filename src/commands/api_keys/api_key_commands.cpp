#include <algorithm>

#include "app_state/save.h"
#include "commands/api_keys/register.h"
#include "commands/api_keys/store_api_key_request.h"
#include "commands/arguments.h"
#include "common/log.h"

namespace quillmark::commands {
namespace {

using app_state::ApiKeyInfo;
using app_state::ApiKeyResult;
using app_state::ClientConfig;
using app_state::ClientType;
using llm_clients::client_type_name;

constexpr std::string_view kTarget = "commands::api_keys";

std::string provider_name(ClientType type) { return std::string(client_type_name(type)); }

// The cause's text is repeated in the added context, so a reader of the outermost message alone
// still sees the reason.
Error lock_failure(const Error& cause) {
  return cause.context("Failed to lock app state: " + cause.outermost());
}

// The first configuration for that provider whose completion model equals the name
// (both absent, or the same text).
ClientConfig* find_config(std::vector<ClientConfig>& configs, ClientType provider,
                          const std::optional<std::string>& model_name) {
  // An absent name matches only an absent one: a request without a model does not find a
  // configuration that has one, even for the same provider.
  auto found = std::find_if(configs.begin(), configs.end(), [&](const ClientConfig& config) {
    return config.client_type == provider && config.completion_model == model_name;
  });
  // The pointer leads into the vector and is invalid once the vector reallocates. Callers use it
  // only while the guard is held and before anything is added.
  return found == configs.end() ? nullptr : &*found;
}

// Used for a new configuration whose request names no base URL. A client type added without a case
// here would get an empty address.
std::string default_base_url(ClientType provider) {
  switch (provider) {
    case ClientType::OpenAI:
      return std::string(llm_clients::kOpenAiBaseUrl);
    case ClientType::OpenRouter:
      return std::string(llm_clients::kOpenRouterApiUrl);
    case ClientType::Ollama:
      return "http://localhost:11434";
  }
  return {};
}

// all_of is true for an empty range, so "" counts as blank just like "  ". The unsigned char
// parameter matters because isspace is undefined for negative char values.
bool is_blank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return std::isspace(c) != 0; });
}

// Wraps an outcome the page is meant to read. A result whose first member is false still travels
// as a normal reply, not as an Error.
Result<dispatch::Reply> answer(ApiKeyResult result) {
  return dispatch::Reply::value(app_state::to_json(result));
}

struct DeleteApiKeyArgs {
  ClientType provider = ClientType::OpenAI;
  std::optional<std::string> model_name;
};
// The key is `modelName` here but `model_name` inside the store command's request, so a page must
// use a different spelling for each command.
const json::FieldTable<DeleteApiKeyArgs> kDeleteApiKeyArgs{
    "DeleteApiKeyArgs",
    {json::field<&DeleteApiKeyArgs::provider>("provider"),
     json::field<&DeleteApiKeyArgs::model_name>("modelName")}};

// Only a failed lock comes back as an Error; a blank key, a failed client build and a failed save
// are answered with a false result and a message.
Result<dispatch::Reply> store_user_api_key(app_state::AppStateLock& state,
                                           const RequestArgs<StoreApiKeyRequest>& args) {
  const StoreApiKeyRequest& request = args.request;
  log::info(kTarget, "Storing API key for provider: " + provider_name(request.provider) +
                         ", model: " + debug_model_name(request.model_name));
  // Tested before the lock is taken, so a blank key changes neither the state nor the saved
  // configuration.
  if (is_blank(request.api_key)) return answer({false, "API key cannot be empty"});

  {
    // The enclosing block ends the guard's life before save_app_state, which is given the lock
    // object and not the locked state.
    auto guard = state.lock();
    if (!guard) return lock_failure(guard.error());
    auto& configs = (*guard)->preferences.client_configs;
    if (ClientConfig* config = find_config(configs, request.provider, request.model_name)) {
      config->api_key = request.api_key;
      config->unopened_api_key.reset();
      // An existing configuration keeps its base URL when the request has none; the provider's
      // default is not put back.
      if (request.base_url) config->base_url = *request.base_url;
      config->enabled = true;
    } else {
      configs.push_back({.client_type = request.provider,
                         .base_url = request.base_url.value_or(default_base_url(request.provider)),
                         .api_key = request.api_key,
                         .is_local = request.provider == ClientType::Ollama,
                         .enabled = true,
                         .completion_model = request.model_name});
    }
    // Built into a local first, so a failure leaves the previous llm_client in place and returns
    // before the save.
    auto clients = llm_clients::build_unified_client(configs);
    if (!clients) {
      std::string cause = clients.error().outermost();
      log::error(kTarget, "Failed to recreate unified client: " + cause);
      return answer({false, "Failed to update client: " + cause});
    }
    (*guard)->llm_client = std::move(clients).value();
    log::info(kTarget, "Successfully updated LLM client with new API key");
  }

  if (auto saved = app_state::save_app_state(state); !saved) {
    std::string cause = saved.error().outermost();
    log::error(kTarget, "Failed to save app state: " + cause);
    return answer({false, "Failed to save configuration: " + cause});
  }
  return answer({true, "API key stored successfully for " + provider_name(request.provider)});
}

Result<dispatch::Reply> delete_user_api_key(app_state::AppStateLock& state,
                                            const DeleteApiKeyArgs& args) {
  const auto& [provider, model_name] = args;
  log::info(kTarget, "Deleting API key for provider: " + provider_name(provider) +
                         ", model: " + debug_model_name(model_name));

  {
    auto guard = state.lock();
    if (!guard) return lock_failure(guard.error());
    auto& configs = (*guard)->preferences.client_configs;
    // The entry stays in the list with its base URL and model, only without a key and disabled, so
    // storing a key for the same pair later reuses it. When nothing matches, the command still
    // goes on and reports success.
    if (ClientConfig* config = find_config(configs, provider, model_name)) {
      config->api_key.reset();
      config->unopened_api_key.reset();
      config->enabled = false;
    }
    auto clients = llm_clients::build_unified_client(configs);
    // A failed build is only a warning here, because deleting a key may leave no enabled client;
    // the deletion still has to be saved.
    if (clients) {
      (*guard)->llm_client = std::move(clients).value();
    } else {
      log::warn(kTarget, "No enabled clients after deletion: " + clients.error().outermost());
    }
  }

  // Here a failed save is returned as an Error, whereas store_user_api_key answers it with a false
  // result.
  if (auto saved = app_state::save_app_state(state); !saved) {
    return saved.error().context("Failed to save app state: " + saved.error().outermost());
  }
  return answer({true, "API key deleted successfully for " + provider_name(provider)});
}

Result<dispatch::Reply> get_api_key_info(app_state::AppStateLock& state, const shell::NoArgs&) {
  nlohmann::ordered_json reply = nlohmann::ordered_json::array();
  {
    auto guard = state.lock();
    if (!guard) return lock_failure(guard.error());
    for (const ClientConfig& config : (*guard)->preferences.client_configs) {
      reply.push_back(app_state::to_json(ApiKeyInfo{.provider = config.client_type,
                                                    .model_name = config.completion_model,
                                                    .has_key = config.api_key.has_value(),
                                                    .base_url = config.base_url,
                                                    .enabled = config.enabled}));
    }
  }
  return dispatch::Reply::value(reply);
}

}  // namespace

void register_api_keys_commands(dispatch::CommandTable& table,
                                std::shared_ptr<app_state::AppStateLock> state) {
  auto with_state = [state](auto body) {
    return [state, body](const auto& args) { return body(*state, args); };
  };
  table.add("store_user_api_key", kRequestArgs<StoreApiKeyRequest>, with_state(store_user_api_key));
  table.add("get_api_key_info", shell::kNoArgs, with_state(get_api_key_info));
  table.add("delete_user_api_key", kDeleteApiKeyArgs, with_state(delete_user_api_key));
}

}  // namespace quillmark::commands
