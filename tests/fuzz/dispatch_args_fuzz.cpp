// The argument reads over every command's arguments, one by one in the order of
// the command table until the first refusal. A refusal names the key and the command; an
// absent required key, or a bytes payload, is refused with its fixed reason; an accepted
// text or integer is the payload's own value; and the payload written out and parsed again
// gets the same answers. The decoder (decode_args.h) answers like the one-by-one reads for
// argument lists of each shape.

#include <functional>
#include <nlohmann/json.hpp>

#include "app_state/preference_json.h"
#include "auth/types.h"
#include "commands/api_keys/store_api_key_request.h"
#include "contracts/file/file_model.h"
#include "contracts/knowledge_item/requests.h"
#include "contracts/project/project.h"
#include "fuzz/call_payload.h"
#include "fuzz/fuzz_support.h"
#include "shell/ipc/decode_args.h"
#include "support/one_by_one_args.h"

namespace {

using namespace quillmark;
using dispatch::optional;
using dispatch::required;
using fuzz::check;
using Json = nlohmann::json;

// Reads one argument; no value when it is accepted, else the refusal's text.
using Reader = std::function<std::optional<std::string>(const shell::Invoke&, std::string_view)>;

// Builds the reader for an argument that must be there. A refusal is reported by its outermost
// text, the one a caller would see.
template <class T>
Reader required_arg() {
  return [](const shell::Invoke& invoke, std::string_view key) -> std::optional<std::string> {
    auto value = required<T>(invoke, key);
    if (!value) return value.error().outermost();
    // Only text is compared with the payload; for other types the comparison is not compiled. The
    // lookup with at relies on the read having succeeded, as it throws when the key is missing.
    if constexpr (std::is_same_v<T, std::string>) {
      check(invoke.json_payload()->at(std::string(key)) == *value, "a text read differently", key);
    }
    return std::nullopt;
  };
}

// Builds the reader for an argument that may be left out. For integers and text it also checks
// that a value comes back exactly when the payload holds one.
template <class T>
Reader optional_arg() {
  return [](const shell::Invoke& invoke, std::string_view key) -> std::optional<std::string> {
    auto value = optional<T>(invoke, key);
    if (!value) return value.error().outermost();
    if constexpr (std::is_same_v<T, std::uint64_t> || std::is_same_v<T, std::string>) {
      const Json* payload = invoke.json_payload();
      // A null value and a payload that is not an object both count as absent. So a limit of null
      // must give an empty optional, and a limit of 3 must give 3. The pointer is used untested,
      // which relies on a bytes payload having been refused above.
      const bool present = payload->is_object() && payload->contains(std::string(key)) &&
                           !payload->at(std::string(key)).is_null();
      check(present == value->has_value(), "an optional argument's presence differs", key);
      // The first star opens the result and the second the optional inside it; the presence check
      // above has to come first.
      if (present) check(payload->at(std::string(key)) == **value, "a value read differently", key);
    }
    return std::nullopt;
  };
}

// The required flag does not change how the reader works; it tells answers when a missing key must
// be refused with the fixed reason.
struct Argument {
  std::string_view key;
  bool required;
  Reader read;
};
struct Command {
  std::string_view name;
  std::vector<Argument> arguments;
};

// Built once on first use and shared by all later runs. Names and keys are views, so they must
// refer to text that outlives the table, as the string literals here do.
const std::vector<Command>& commands() {
  const auto text = [](std::string_view key) {
    return Argument{key, true, required_arg<std::string>()};
  };
  const auto unsigned_opt = [](std::string_view key) {
    return Argument{key, false, optional_arg<std::uint64_t>()};
  };
  // The order of arguments matters, because a command's answer is its first refusal. With a
  // payload of {"limit":-1}, get_projects is refused for userId and limit is never read.
  static const std::vector<Command> table{
      {"get_knowledge_items",
       {text("userId"),
        unsigned_opt("limit"),
        unsigned_opt("offset"),
        {"filters", false, optional_arg<contracts::KnowledgeItemFilters>()}}},
      {"get_knowledge_items_by_embedding_status", {text("userId"), text("status")}},
      {"create_knowledge_item",
       {{"request", true, required_arg<contracts::CreateKnowledgeItemRequest>()}}},
      {"update_knowledge_item",
       {{"request", true, required_arg<contracts::UpdateKnowledgeItemRequest>()}}},
      {"get_projects", {text("userId"), unsigned_opt("limit"), unsigned_opt("offset")}},
      {"create_project", {{"request", true, required_arg<contracts::CreateProjectRequest>()}}},
      {"update_project",
       {text("userId"), {"request", true, required_arg<contracts::UpdateProjectRequest>()}}},
      {"delete_project",
       {text("userId"), {"request", true, required_arg<contracts::DeleteProjectRequest>()}}},
      {"add_file", {{"request", true, required_arg<contracts::FileUploadRequest>()}}},
      {"get_file", {text("fileId")}},
      {"store_user_api_key", {{"request", true, required_arg<commands::StoreApiKeyRequest>()}}},
      {"delete_user_api_key",
       {{"provider", true, required_arg<app_state::ClientType>()},
        {"modelName", false, optional_arg<std::string>()}}},
      {"login", {{"config", true, required_arg<auth::AuthConfig>()}}},
      {"exchange_code_for_tokens",
       {{"config", true, required_arg<auth::AuthConfig>()}, text("codeAndRedirect")}},
      {"get_user_info", {text("accessToken"), text("domain")}},
  };
  return table;
}

// Argument lists of each shape the commands decode: text and optional unsigned and
// structured values; an enum and an optional text; text and a structured request.
struct ItemsArgs {
  std::string user_id;
  std::optional<std::uint64_t> limit;
  std::optional<std::uint64_t> offset;
  std::optional<contracts::KnowledgeItemFilters> filters;
};
// Keys and their order mirror the get_knowledge_items entry above. If one changes, the other has
// to follow, or the two answers compared in answers can differ.
const quillmark::json::FieldTable<ItemsArgs> kItemsArgs{
    "ItemsArgs",
    {quillmark::json::field<&ItemsArgs::user_id>("userId"),
     quillmark::json::field<&ItemsArgs::limit>("limit"),
     quillmark::json::field<&ItemsArgs::offset>("offset"),
     quillmark::json::field<&ItemsArgs::filters>("filters")}};
struct DeleteKeyArgs {
  // The initial value only keeps the member defined before decoding; provider is still a required
  // argument in the table above.
  app_state::ClientType provider = app_state::ClientType::OpenAI;
  std::optional<std::string> model_name;
};
const quillmark::json::FieldTable<DeleteKeyArgs> kDeleteKeyArgs{
    "DeleteKeyArgs",
    {quillmark::json::field<&DeleteKeyArgs::provider>("provider"),
     quillmark::json::field<&DeleteKeyArgs::model_name>("modelName")}};
// Plain members here stand for required arguments, matching the update_project entry, where both
// userId and request are required.
struct UpdateProjectArgs {
  std::string user_id;
  contracts::UpdateProjectRequest request;
};
const quillmark::json::FieldTable<UpdateProjectArgs> kUpdateProjectArgs{
    "UpdateProjectArgs",
    {quillmark::json::field<&UpdateProjectArgs::user_id>("userId"),
     quillmark::json::field<&UpdateProjectArgs::request>("request")}};

template <class Args>
std::string decoded(const quillmark::json::FieldTable<Args>& fields, const shell::Invoke& call,
                    std::string_view command) {
  shell::Invoke invoke;
  invoke.command = std::string(command);
  invoke.payload = call.payload;
  auto args = shell::decode_args(fields, invoke);
  return args ? "ok" : args.error().outermost();
}

// A command's answer to the payload: "ok", or the first refusal.
std::string answer(const Command& command, const shell::Invoke& invoke) {
  for (const auto& argument : command.arguments) {
    auto refused = argument.read(invoke, argument.key);
    if (!refused) continue;
    const std::string prefix = fuzz::argument_error_prefix(argument.key, invoke.command);
    check(refused->starts_with(prefix), "a refusal without its key and command", *refused);
    const std::string reason = refused->substr(prefix.size());
    const Json* payload = invoke.json_payload();
    if (payload == nullptr) {
      check(reason == fuzz::bytes_payload_reason(invoke.command, argument.key),
            "a bytes payload refused for another reason", reason);
    } else if (argument.required &&
               !(payload->is_object() && payload->contains(std::string(argument.key)))) {
      check(reason ==
                "command " + invoke.command + " missing required key " + std::string(argument.key),
            "an absent key refused for another reason", reason);
    }
    return *refused;
  }
  return "ok";
}

// Every command's answer, and the decoder answers as the one-by-one reads.
std::vector<std::string> answers(const shell::Invoke& call) {
  const std::vector<std::string> out = fuzz::answers_of(call, commands(), answer);
  const auto answer_of = [&](std::string_view name) {
    for (std::size_t i = 0; i < commands().size(); ++i) {
      if (commands()[i].name == name) return out[i];
    }
    return std::string("no such command");
  };
  check(decoded(kItemsArgs, call, "get_knowledge_items") == answer_of("get_knowledge_items"),
        "the decoder answers get_knowledge_items differently");
  check(decoded(kDeleteKeyArgs, call, "delete_user_api_key") == answer_of("delete_user_api_key"),
        "the decoder answers delete_user_api_key differently");
  check(decoded(kUpdateProjectArgs, call, "update_project") == answer_of("update_project"),
        "the decoder answers update_project differently");
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::answer_as_payload(data, size, answers);
  return 0;
}
