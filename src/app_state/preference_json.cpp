#include "app_state/preference_json.h"

#include "app_state/strict_json.h"
#include "common/secrets/sealing.h"

namespace quillmark::app_state {
namespace {

using json::Json;
using OrderedJson = nlohmann::ordered_json;

thread_local const Json* t_failed_at = nullptr;

OrderedJson optional_value(const auto& value) {
  if (!value) return nullptr;
  return OrderedJson(*value);
}

OrderedJson type_name(ClientType type) { return std::string(llm_clients::client_type_name(type)); }

Result<OrderedJson> client_config_json(const ClientConfig& config) {
  OrderedJson api_key = nullptr;
  if (config.api_key) {
    auto sealed = secrets::seal(*config.api_key);
    if (!sealed) return std::move(sealed).error().context("Failed to seal an API key");
    api_key = std::move(*sealed);
  } else if (config.unopened_api_key) {
    api_key = *config.unopened_api_key;
  }
  OrderedJson models = OrderedJson::array();
  for (const ModelInfo& model : config.available_models) {
    OrderedJson entry = OrderedJson::object();
    entry["id"] = model.id;
    models.push_back(std::move(entry));
  }
  OrderedJson out = OrderedJson::object();
  out["client_type"] = type_name(config.client_type);
  out["base_url"] = config.base_url;
  out["api_key"] = std::move(api_key);
  out["is_local"] = config.is_local;
  out["enabled"] = config.enabled;
  out["completion_model"] = optional_value(config.completion_model);
  out["embedding_model"] = optional_value(config.embedding_model);
  out["available_models"] = std::move(models);
  return out;
}

Result<std::string> pretty(const OrderedJson& value) {
  try {
    return value.dump(2, ' ', false, OrderedJson::error_handler_t::strict);
  } catch (const std::exception& error) {
    return Error(error.what());
  }
}

template <class T>
Result<T> read_document(std::string_view text) {
  QM_TRY_ASSIGN(StrictDocument document, StrictDocument::parse(text));
  record::take_failure();
  auto value = json::read<T>(document.root());
  if (!value) {
    const Json* at = record::take_failure();
    return Error(value.error().outermost() +
                 position_suffix(document.end_of(at != nullptr ? at : &document.root())));
  }
  return value;
}

}  // namespace

namespace record {

void note_failure(const Json& node) {
  if (t_failed_at == nullptr) t_failed_at = &node;
}

const Json* take_failure() {
  const Json* at = t_failed_at;
  t_failed_at = nullptr;
  return at;
}

Status expect_object(const Json& value, std::string_view struct_name) {
  if (value.is_object()) return ok_status();
  note_failure(value);
  return json::invalid_type(value, "struct " + std::string(struct_name));
}

Status required_float(const Json& object, std::string_view key, double& out) {
  auto found = object.find(std::string(key));
  if (found == object.end()) {
    note_failure(object);
    return json::missing_field(key);
  }
  if (!found->is_number()) {
    note_failure(*found);
    return json::invalid_type(*found, "f64");
  }
  out = found->get<double>();
  return ok_status();
}

Status optional_float(const Json& object, std::string_view key, std::optional<double>& out) {
  auto found = object.find(std::string(key));
  if (found == object.end() || found->is_null()) {
    out.reset();
    return ok_status();
  }
  double value = 0;
  QM_TRY(required_float(object, key, value));
  out = value;
  return ok_status();
}

}  // namespace record

Result<AIPreferences> read_preferences(std::string_view text) {
  return read_document<AIPreferences>(text);
}

Result<std::vector<SystemPromptTemplate>> read_system_prompts(std::string_view text) {
  return read_document<std::vector<SystemPromptTemplate>>(text);
}

Result<std::string> write_preferences(const AIPreferences& preferences) {
  const CompletionsPreferences& completions = preferences.completions;
  const EmbeddingPreferences& embedding = preferences.embedding;
  OrderedJson out = OrderedJson::object();
  OrderedJson& c = out["completions"] = OrderedJson::object();
  c["temperature"] = completions.temperature;
  c["max_tokens"] = optional_value(completions.max_tokens);
  c["top_p"] = optional_value(completions.top_p);
  c["top_k"] = optional_value(completions.top_k);
  c["frequency_penalty"] = optional_value(completions.frequency_penalty);
  c["presence_penalty"] = optional_value(completions.presence_penalty);
  c["default_system_prompt_id"] = optional_value(completions.default_system_prompt_id);
  c["client_type"] = type_name(completions.client_type);
  OrderedJson& e = out["embedding"] = OrderedJson::object();
  e["dimension"] = optional_value(embedding.dimension);
  e["normalize"] = embedding.normalize;
  e["cache_embeddings"] = embedding.cache_embeddings;
  e["cache_directory"] = optional_value(embedding.cache_directory);
  e["client_type"] = type_name(embedding.client_type);
  OrderedJson configs = OrderedJson::array();
  for (const ClientConfig& config : preferences.client_configs) {
    QM_TRY_ASSIGN(OrderedJson entry, client_config_json(config));
    configs.push_back(std::move(entry));
  }
  out["client_configs"] = std::move(configs);
  return pretty(out);
}

Result<std::string> write_system_prompts(const std::vector<SystemPromptTemplate>& prompts) {
  OrderedJson out = OrderedJson::array();
  for (const SystemPromptTemplate& prompt : prompts) out.push_back(to_json(prompt));
  return pretty(out);
}

OrderedJson to_json(const SystemPromptTemplate& prompt) {
  OrderedJson out = OrderedJson::object();
  out["id"] = prompt.id;
  out["name"] = prompt.name;
  out["prompt"] = prompt.prompt;
  out["description"] = prompt.description;
  return out;
}

OrderedJson to_json(const ApiKeyInfo& info) {
  OrderedJson out = OrderedJson::object();
  out["provider"] = type_name(info.provider);
  out["model_name"] = optional_value(info.model_name);
  out["has_key"] = info.has_key;
  out["base_url"] = info.base_url;
  out["enabled"] = info.enabled;
  return out;
}

OrderedJson to_json(const ApiKeyResult& result) {
  OrderedJson out = OrderedJson::object();
  out["success"] = result.success;
  out["message"] = result.message;
  return out;
}

}  // namespace quillmark::app_state

namespace quillmark::json {

using namespace app_state;  // NOLINT: the record types below

Result<ClientType> JsonRead<ClientType>::read(const Json& value) {
  if (!value.is_string()) {
    app_state::record::note_failure(value);
    return invalid_type(value, "enum ClientType");
  }
  const auto& name = value.get_ref<const std::string&>();
  if (auto type = llm_clients::client_type_from_name(name)) return *type;
  app_state::record::note_failure(value);
  return unknown_variant(name, {"Ollama", "OpenRouter", "OpenAI"});
}

Result<ModelInfo> JsonRead<ModelInfo>::read(const Json& value) {
  QM_TRY(record::expect_object(value, "ModelInfo"));
  ModelInfo out;
  QM_TRY(record::required(value, "id", out.id));
  return out;
}

Result<ClientConfig> JsonRead<ClientConfig>::read(const Json& value) {
  QM_TRY(record::expect_object(value, "ClientConfig"));
  ClientConfig out;
  std::optional<std::string> stored_key;
  QM_TRY(record::required(value, "client_type", out.client_type));
  QM_TRY(record::required(value, "base_url", out.base_url));
  QM_TRY(record::optional(value, "api_key", stored_key));
  QM_TRY(record::required(value, "is_local", out.is_local));
  QM_TRY(record::required(value, "enabled", out.enabled));
  QM_TRY(record::optional(value, "completion_model", out.completion_model));
  QM_TRY(record::optional(value, "embedding_model", out.embedding_model));
  if (value.contains("available_models")) {
    QM_TRY(record::required(value, "available_models", out.available_models));
  }
  if (stored_key) {
    secrets::Opened opened = secrets::open(*stored_key);
    out.api_key = std::move(opened.value);
    if (opened.unopenable) out.unopened_api_key = std::move(stored_key);
  }
  return out;
}

Result<CompletionsPreferences> JsonRead<CompletionsPreferences>::read(const Json& value) {
  QM_TRY(record::expect_object(value, "CompletionsPreferences"));
  CompletionsPreferences out;
  QM_TRY(record::required_float(value, "temperature", out.temperature));
  QM_TRY(record::optional(value, "max_tokens", out.max_tokens));
  QM_TRY(record::optional_float(value, "top_p", out.top_p));
  QM_TRY(record::optional(value, "top_k", out.top_k));
  QM_TRY(record::optional_float(value, "frequency_penalty", out.frequency_penalty));
  QM_TRY(record::optional_float(value, "presence_penalty", out.presence_penalty));
  QM_TRY(record::optional(value, "default_system_prompt_id", out.default_system_prompt_id));
  QM_TRY(record::required(value, "client_type", out.client_type));
  return out;
}

Result<EmbeddingPreferences> JsonRead<EmbeddingPreferences>::read(const Json& value) {
  QM_TRY(record::expect_object(value, "EmbeddingPreferences"));
  EmbeddingPreferences out;
  QM_TRY(record::optional(value, "dimension", out.dimension));
  QM_TRY(record::required(value, "normalize", out.normalize));
  QM_TRY(record::required(value, "cache_embeddings", out.cache_embeddings));
  QM_TRY(record::optional(value, "cache_directory", out.cache_directory));
  QM_TRY(record::required(value, "client_type", out.client_type));
  return out;
}

Result<AIPreferences> JsonRead<AIPreferences>::read(const Json& value) {
  QM_TRY(record::expect_object(value, "AIPreferences"));
  AIPreferences out;
  QM_TRY(record::required(value, "completions", out.completions));
  QM_TRY(record::required(value, "embedding", out.embedding));
  QM_TRY(record::required(value, "client_configs", out.client_configs));
  return out;
}

Result<SystemPromptTemplate> JsonRead<SystemPromptTemplate>::read(const Json& value) {
  QM_TRY(record::expect_object(value, "SystemPromptTemplate"));
  SystemPromptTemplate out;
  QM_TRY(record::required(value, "id", out.id));
  QM_TRY(record::required(value, "name", out.name));
  QM_TRY(record::required(value, "prompt", out.prompt));
  QM_TRY(record::required(value, "description", out.description));
  return out;
}

}  // namespace quillmark::json
