#pragma once
// The text forms of the preference types, each driven by its field table: the strict
// readers of the two files, their pretty writers (two-space indentation, members in
// declaration order, absent values as null, no final line break), the typed readers of IPC
// values and the compact replies. API keys are sealed on the way out and opened on the way
// in.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app_state/preferences.h"
#include "common/json/field_table.h"
#include "common/result.h"

namespace quillmark::app_state {

// The first problem as one error text ending with " at line L column C".
Result<AIPreferences> read_preferences(std::string_view text);
Result<std::vector<SystemPromptTemplate>> read_system_prompts(std::string_view text);

// Fails only when a key cannot be sealed.
Result<std::string> write_preferences(const AIPreferences& preferences);
Result<std::string> write_system_prompts(const std::vector<SystemPromptTemplate>& prompts);

// Replies, members in declaration order.
nlohmann::ordered_json to_json(const SystemPromptTemplate& prompt);
nlohmann::ordered_json to_json(const ApiKeyInfo& info);
nlohmann::ordered_json to_json(const ApiKeyResult& result);

// The field tables of the records (read field by field in declaration order).
const json::FieldTable<ClientConfig>& client_config_fields();
const json::FieldTable<ApiKeyInfo>& api_key_info_fields();

}  // namespace quillmark::app_state

namespace quillmark::json {

template <>
struct JsonRead<app_state::ClientType> {
  static Result<app_state::ClientType> read(const Json& value);
};
template <>
struct JsonRead<app_state::ModelInfo> {
  static Result<app_state::ModelInfo> read(const Json& value);
};
template <>
struct JsonRead<app_state::ClientConfig> {
  static Result<app_state::ClientConfig> read(const Json& value);
};
template <>
struct JsonRead<app_state::CompletionsPreferences> {
  static Result<app_state::CompletionsPreferences> read(const Json& value);
};
template <>
struct JsonRead<app_state::EmbeddingPreferences> {
  static Result<app_state::EmbeddingPreferences> read(const Json& value);
};
template <>
struct JsonRead<app_state::AIPreferences> {
  static Result<app_state::AIPreferences> read(const Json& value);
};
template <>
struct JsonRead<app_state::SystemPromptTemplate> {
  static Result<app_state::SystemPromptTemplate> read(const Json& value);
};

template <>
struct JsonWrite<app_state::ClientType> {
  static Status write(OrderedJson& slot, app_state::ClientType type);
};
template <>
struct JsonWrite<app_state::ModelInfo> {
  static Status write(OrderedJson& slot, const app_state::ModelInfo& model);
};
template <>
struct JsonWrite<app_state::ClientConfig> {
  static Status write(OrderedJson& slot, const app_state::ClientConfig& config);
};
template <>
struct JsonWrite<app_state::CompletionsPreferences> {
  static Status write(OrderedJson& slot, const app_state::CompletionsPreferences& completions);
};
template <>
struct JsonWrite<app_state::EmbeddingPreferences> {
  static Status write(OrderedJson& slot, const app_state::EmbeddingPreferences& embedding);
};

}  // namespace quillmark::json
