#pragma once
// The text forms of the preference types: the strict readers of the two files, their
// pretty writers (two-space indentation, members in declaration order, absent values as
// null, no final line break), the typed readers of IPC values and the compact replies.
// API keys are sealed on the way out and opened on the way in.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app_state/preferences.h"
#include "common/json/read.h"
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

// Record reading shared by the file readers and IPC requests. When a read fails, the
// innermost value it failed at is remembered so the file reader can name its position.
namespace record {
void note_failure(const json::Json& node);
// The noted value, cleared; null when none was noted.
const json::Json* take_failure();

// The object itself, or "invalid type: ..., expected struct <name>".
Status expect_object(const json::Json& value, std::string_view struct_name);

template <class T>
Status required(const json::Json& object, std::string_view key, T& out) {
  auto found = object.find(std::string(key));
  if (found == object.end()) {
    note_failure(object);
    return json::missing_field(key);
  }
  auto value = json::read<T>(*found);
  if (!value) {
    note_failure(*found);
    return std::move(value).error();
  }
  out = std::move(value).value();
  return ok_status();
}

// Missing or null: no value.
template <class T>
Status optional(const json::Json& object, std::string_view key, std::optional<T>& out) {
  auto found = object.find(std::string(key));
  if (found == object.end()) {
    out.reset();
    return ok_status();
  }
  return required(object, key, out);
}

// Floats accept any JSON number.
Status required_float(const json::Json& object, std::string_view key, double& out);
Status optional_float(const json::Json& object, std::string_view key, std::optional<double>& out);
}  // namespace record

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

}  // namespace quillmark::json
