// The dispatcher's argument readers over every command's arguments, read in the order of
// the command table until the first refusal. A refusal names the key and the command; an
// absent required key, or a bytes payload, is refused with its fixed reason; an accepted
// text or integer is the payload's own value; and the payload written out and parsed again
// gets the same answers.

#include <functional>
#include <nlohmann/json.hpp>

#include "app_state/preference_json.h"
#include "auth/types.h"
#include "commands/api_keys/store_api_key_request.h"
#include "contracts/file/file_model.h"
#include "contracts/knowledge_item/requests.h"
#include "contracts/project/project.h"
#include "dispatch/args.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace quillmark;
using dispatch::optional;
using dispatch::required;
using fuzz::check;
using Json = nlohmann::json;

// Reads one argument; no value when it is accepted, else the refusal's text.
using Reader = std::function<std::optional<std::string>(const shell::Invoke&, std::string_view)>;

template <class T>
Reader required_arg() {
  return [](const shell::Invoke& invoke, std::string_view key) -> std::optional<std::string> {
    auto value = required<T>(invoke, key);
    if (!value) return value.error().outermost();
    if constexpr (std::is_same_v<T, std::string>) {
      check(invoke.json_payload()->at(std::string(key)) == *value, "a text read differently", key);
    }
    return std::nullopt;
  };
}

template <class T>
Reader optional_arg() {
  return [](const shell::Invoke& invoke, std::string_view key) -> std::optional<std::string> {
    auto value = optional<T>(invoke, key);
    if (!value) return value.error().outermost();
    if constexpr (std::is_same_v<T, std::uint64_t> || std::is_same_v<T, std::string>) {
      const Json* payload = invoke.json_payload();
      const bool present = payload->is_object() && payload->contains(std::string(key)) &&
                           !payload->at(std::string(key)).is_null();
      check(present == value->has_value(), "an optional argument's presence differs", key);
      if (present) check(payload->at(std::string(key)) == **value, "a value read differently", key);
    }
    return std::nullopt;
  };
}

struct Argument {
  std::string_view key;
  bool required;
  Reader read;
};
struct Command {
  std::string_view name;
  std::vector<Argument> arguments;
};

const std::vector<Command>& commands() {
  const auto text = [](std::string_view key) {
    return Argument{key, true, required_arg<std::string>()};
  };
  const auto unsigned_opt = [](std::string_view key) {
    return Argument{key, false, optional_arg<std::uint64_t>()};
  };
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

// Every command's answer to the payload: "ok", or the first refusal.
std::vector<std::string> answers(const shell::Invoke& call) {
  std::vector<std::string> out;
  shell::Invoke invoke;
  invoke.payload = call.payload;
  for (const auto& command : commands()) {
    invoke.command = std::string(command.name);
    std::string answer = "ok";
    for (const auto& argument : command.arguments) {
      auto refused = argument.read(invoke, argument.key);
      if (!refused) continue;
      const std::string prefix =
          "invalid args `" + std::string(argument.key) + "` for command `" + invoke.command + "`: ";
      check(refused->starts_with(prefix), "a refusal without its key and command", *refused);
      const std::string reason = refused->substr(prefix.size());
      const Json* payload = invoke.json_payload();
      if (payload == nullptr) {
        check(reason == "command " + invoke.command + " expected a value for key " +
                            std::string(argument.key) + " but the IPC call used a bytes payload",
              "a bytes payload refused for another reason", reason);
      } else if (argument.required &&
                 !(payload->is_object() && payload->contains(std::string(argument.key)))) {
        check(reason == "command " + invoke.command + " missing required key " +
                            std::string(argument.key),
              "an absent key refused for another reason", reason);
      }
      answer = *refused;
      break;
    }
    out.push_back(std::move(answer));
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::as_text(data, size);
  shell::Invoke call;
  Json payload = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (payload.is_discarded()) {
    call.payload = shell::Bytes(data, data + size);
    (void)answers(call);
    return 0;
  }
  call.payload = payload;
  const auto first = answers(call);
  call.payload = Json::parse(payload.dump());
  check(answers(call) == first, "the payload written and read again is answered differently");
  return 0;
}
