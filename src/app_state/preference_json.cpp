/*
 * Converts the preference records to and from JSON, with one field table per record serving as the
 * description for its conversions. Reading parses the whole text, then descends through the
 * JsonRead specialisations, which hand their table to read_struct_in_field_order. Writing builds
 * an ordered value with struct_json and the JsonWrite specialisations, and pretty() turns it into
 * file text. The API key is the exception to plain field copying: it has its own writer and a step
 * that runs after its record is read. The tables are function-local statics, so they do not depend
 * on initialisation order between source files.
 */
#include "app_state/preference_json.h"

#include "common/json/strict_text.h"
#include "common/secrets/sealing.h"

namespace quillmark::app_state {

using json::Json;
using json::OrderedJson;

namespace {

// The table is built on the first call, which C++ makes thread-safe for a local static, and the
// returned reference stays valid afterwards. The other table functions work the same way.
const json::FieldTable<ModelInfo>& model_info_fields() {
  static const json::FieldTable<ModelInfo> table{"ModelInfo", {json::field<&ModelInfo::id>("id")}};
  return table;
}

// The stored text of the key: read into unopened_api_key and opened once the whole record
// has been read; written sealed (or, while unopenable, exactly as it was read).
json::Field<ClientConfig> api_key_field() {
  // Starts as an ordinary field bound to unopened_api_key, so reading stays the standard one, and
  // only the writer is replaced.
  json::Field<ClientConfig> out = json::field<&ClientConfig::unopened_api_key>("api_key");
  out.write_json = [](OrderedJson& slot, const ClientConfig& config) -> Status {
    // An opened key takes precedence over retained text and is sealed anew on each write. With
    // neither present, the member is written as null.
    if (config.api_key) {
      auto sealed = secrets::seal(*config.api_key);
      // A sealing failure ends the write, so write_preferences returns this error and produces no
      // text. The key is not written unsealed instead.
      if (!sealed) return std::move(sealed).error().context("Failed to seal an API key");
      slot = std::move(*sealed);
    } else {
      // Writing the retained text back lets a key that could not be opened here survive a load and
      // save unchanged.
      slot = config.unopened_api_key ? OrderedJson(*config.unopened_api_key) : OrderedJson();
    }
    return ok_status();
  };
  return out;
}

// Runs on a fully read config and moves the key from its stored form to its usable one. After a
// successful open just api_key is set, so the next write seals it again. If the text is unopenable
// it stays in unopened_api_key for the writer to put back. A null key leaves the config untouched.
void open_api_key(ClientConfig& config) {
  if (!config.unopened_api_key) return;
  secrets::Opened opened = secrets::open(*config.unopened_api_key);
  config.api_key = std::move(opened.value);
  if (!opened.unopenable) config.unopened_api_key.reset();
}

const json::FieldTable<CompletionsPreferences>& completions_fields() {
  using C = CompletionsPreferences;
  // The strings are the member names in the file, independent of the C++ names beside them.
  // Changing a string stops existing files from matching, and reordering the entries changes the
  // written order.
  static const json::FieldTable<C> table{
      "CompletionsPreferences",
      {
          json::field<&C::temperature>("temperature"),
          json::field<&C::max_tokens>("max_tokens"),
          json::field<&C::top_p>("top_p"),
          json::field<&C::top_k>("top_k"),
          json::field<&C::frequency_penalty>("frequency_penalty"),
          json::field<&C::presence_penalty>("presence_penalty"),
          json::field<&C::default_system_prompt_id>("default_system_prompt_id"),
          json::field<&C::client_type>("client_type"),
      }};
  return table;
}

const json::FieldTable<EmbeddingPreferences>& embedding_fields() {
  using E = EmbeddingPreferences;
  static const json::FieldTable<E> table{"EmbeddingPreferences",
                                         {
                                             json::field<&E::dimension>("dimension"),
                                             json::field<&E::normalize>("normalize"),
                                             json::field<&E::cache_embeddings>("cache_embeddings"),
                                             json::field<&E::cache_directory>("cache_directory"),
                                             json::field<&E::client_type>("client_type"),
                                         }};
  return table;
}

// Defined in the second unnamed namespace below. Within one source file both blocks are the same
// namespace, so this declares that same function.
const json::FieldTable<AIPreferences>& preferences_fields();

const json::FieldTable<SystemPromptTemplate>& prompt_fields() {
  using P = SystemPromptTemplate;
  static const json::FieldTable<P> table{"SystemPromptTemplate",
                                         {
                                             json::field<&P::id>("id"),
                                             json::field<&P::name>("name"),
                                             json::field<&P::prompt>("prompt"),
                                             json::field<&P::description>("description"),
                                         }};
  return table;
}

const json::FieldTable<ApiKeyResult>& api_key_result_fields() {
  static const json::FieldTable<ApiKeyResult> table{
      "ApiKeyResult",
      {json::field<&ApiKeyResult::success>("success"),
       json::field<&ApiKeyResult::message>("message")}};
  return table;
}

Result<std::string> pretty(const OrderedJson& value) {
  try {
    return value.dump(2, ' ', false, OrderedJson::error_handler_t::strict);
  } catch (const std::exception& error) {
    return Error(error.what());
  }
}

// Parses first and converts second, so a syntax error returns before a record is touched. The type
// argument selects the JsonRead specialisation to start from.
template <class T>
Result<T> read_document(std::string_view text) {
  QM_TRY_ASSIGN(json::StrictDocument document, json::StrictDocument::parse(text));
  // Discards a failure left over from an earlier read, so the one taken below belongs to this
  // document.
  json::take_failure();
  auto value = json::read<T>(document.root());
  if (!value) {
    // The recorded node points into `document`, which must therefore still be alive here. When no
    // node was recorded, the position falls back to the root.
    const Json* at = json::take_failure();
    return Error(value.error().outermost() +
                 json::position_suffix(document.end_of(at != nullptr ? at : &document.root())));
  }
  return value;
}

// A record whose fields cannot fail to be written.
template <class T>
OrderedJson plain_json(const json::FieldTable<T>& table, const T& record) {
  // Takes the value without checking for an error, so a table containing the API key must not come
  // through here: sealing can fail. This rules out ClientConfig, and AIPreferences, which holds a
  // list of them.
  return std::move(json::struct_json(table, record)).value();
}

}  // namespace

const json::FieldTable<ClientConfig>& client_config_fields() {
  using C = ClientConfig;
  // open_api_key is handed over as the table's step after reading. available_models is marked
  // DefaultWhenMissing, so a config stored without that member still reads.
  static const json::FieldTable<C> table{
      "ClientConfig",
      {
          json::field<&C::client_type>("client_type"),
          json::field<&C::base_url>("base_url"),
          api_key_field(),
          json::field<&C::is_local>("is_local"),
          json::field<&C::enabled>("enabled"),
          json::field<&C::completion_model>("completion_model"),
          json::field<&C::embedding_model>("embedding_model"),
          json::field<&C::available_models>("available_models", {},
                                            json::Presence::DefaultWhenMissing),
      },
      open_api_key};
  return table;
}

namespace {

const json::FieldTable<AIPreferences>& preferences_fields() {
  using A = AIPreferences;
  static const json::FieldTable<A> table{"AIPreferences",
                                         {
                                             json::field<&A::completions>("completions"),
                                             json::field<&A::embedding>("embedding"),
                                             json::field<&A::client_configs>("client_configs"),
                                         }};
  return table;
}

}  // namespace

const json::FieldTable<ApiKeyInfo>& api_key_info_fields() {
  using I = ApiKeyInfo;
  // Carries has_key and no field for the key itself, so a reply built from this table cannot
  // contain the key text.
  static const json::FieldTable<I> table{"ApiKeyInfo",
                                         {
                                             json::field<&I::provider>("provider"),
                                             json::field<&I::model_name>("model_name"),
                                             json::field<&I::has_key>("has_key"),
                                             json::field<&I::base_url>("base_url"),
                                             json::field<&I::enabled>("enabled"),
                                         }};
  return table;
}

Result<AIPreferences> read_preferences(std::string_view text) {
  return read_document<AIPreferences>(text);
}

Result<std::vector<SystemPromptTemplate>> read_system_prompts(std::string_view text) {
  return read_document<std::vector<SystemPromptTemplate>>(text);
}

Result<std::string> write_preferences(const AIPreferences& preferences) {
  // Returns early with the sealing error if a config's key cannot be sealed.
  QM_TRY_ASSIGN(OrderedJson out, json::struct_json(preferences_fields(), preferences));
  return pretty(out);
}

Result<std::string> write_system_prompts(const std::vector<SystemPromptTemplate>& prompts) {
  // Starting from an explicit array makes an empty list come out as [], where a
  // default-constructed value would be null.
  OrderedJson out = OrderedJson::array();
  for (const SystemPromptTemplate& prompt : prompts) out.push_back(to_json(prompt));
  return pretty(out);
}

OrderedJson to_json(const SystemPromptTemplate& prompt) {
  return plain_json(prompt_fields(), prompt);
}

OrderedJson to_json(const ApiKeyInfo& info) { return plain_json(api_key_info_fields(), info); }

OrderedJson to_json(const ApiKeyResult& result) {
  return plain_json(api_key_result_fields(), result);
}

}  // namespace quillmark::app_state

namespace quillmark::json {

using namespace app_state;  // NOLINT: the record types below

Result<ClientType> JsonRead<ClientType>::read(const Json& value) {
  // This check must come first, because get_ref throws when the value is not a string. The number
  // 3, for example, ends here as an invalid type, while an unrecognised string goes on to
  // unknown_variant.
  if (!value.is_string()) return invalid_type(value, "enum ClientType");
  const auto& name = value.get_ref<const std::string&>();
  if (auto type = llm_clients::client_type_from_name(name)) return *type;
  // These names are listed by hand, so a new ClientType has to be added here as well.
  return unknown_variant(name, {"Ollama", "OpenRouter", "OpenAI"});
}

Result<ModelInfo> JsonRead<ModelInfo>::read(const Json& value) {
  return read_struct_in_field_order(model_info_fields(), value);
}

// The table's final step runs as part of this read, so a config obtained here has already had its
// key processed by open_api_key.
Result<ClientConfig> JsonRead<ClientConfig>::read(const Json& value) {
  return read_struct_in_field_order(client_config_fields(), value);
}

Result<CompletionsPreferences> JsonRead<CompletionsPreferences>::read(const Json& value) {
  return read_struct_in_field_order(completions_fields(), value);
}

Result<EmbeddingPreferences> JsonRead<EmbeddingPreferences>::read(const Json& value) {
  return read_struct_in_field_order(embedding_fields(), value);
}

Result<AIPreferences> JsonRead<AIPreferences>::read(const Json& value) {
  return read_struct_in_field_order(preferences_fields(), value);
}

Result<SystemPromptTemplate> JsonRead<SystemPromptTemplate>::read(const Json& value) {
  return read_struct_in_field_order(prompt_fields(), value);
}

Status JsonWrite<ClientType>::write(OrderedJson& slot, ClientType type) {
  // Stored as a string because JsonRead<ClientType> refuses other JSON types.
  slot = std::string(llm_clients::client_type_name(type));
  return ok_status();
}

Status JsonWrite<ModelInfo>::write(OrderedJson& slot, const ModelInfo& model) {
  QM_TRY_ASSIGN(slot, struct_json(model_info_fields(), model));
  return ok_status();
}

Status JsonWrite<ClientConfig>::write(OrderedJson& slot, const ClientConfig& config) {
  // Passes a sealing failure up to the caller, which is why this does not use plain_json as the
  // two writers below do.
  QM_TRY_ASSIGN(slot, struct_json(client_config_fields(), config));
  return ok_status();
}

Status JsonWrite<CompletionsPreferences>::write(OrderedJson& slot,
                                                const CompletionsPreferences& completions) {
  // plain_json fits because the record holds numbers, optional values, text and a ClientType,
  // whose writer always returns ok.
  slot = plain_json(completions_fields(), completions);
  return ok_status();
}

Status JsonWrite<EmbeddingPreferences>::write(OrderedJson& slot,
                                              const EmbeddingPreferences& embedding) {
  slot = plain_json(embedding_fields(), embedding);
  return ok_status();
}

}  // namespace quillmark::json
