// The built-ins' argument decoding over any payload: nothing throws; a refusal names one of
// the command's keys and the command in the commands' argument-error form (a bytes payload
// with its fixed reason); an accepted text is the payload's own; the payload written out
// and read again gets the same answers. The input is also the options header of a file
// write, and, as raw bytes in a value's text and key, a reply the page can always parse.

#include <functional>
#include <nlohmann/json.hpp>

#include "common/text/utf8.h"
#include "fuzz/call_payload.h"
#include "fuzz/fuzz_support.h"
#include "shell/ipc/decode_args.h"
#include "shell/plugins/builtin/arguments.h"

namespace {

using namespace quillmark;
using namespace quillmark::shell::plugins;
using fuzz::check;
using Json = nlohmann::json;

struct Command {
  std::string_view name;
  std::vector<std::string_view> keys;
  // Decodes the call: no value when accepted, else the refusal's text.
  std::function<std::optional<std::string>(const shell::Invoke&)> decode;
};

template <class Args>
Command command(std::string_view name, const json::FieldTable<Args>& fields,
                void (*accepted)(const shell::Invoke&, const Args&) = nullptr) {
  std::vector<std::string_view> keys;
  for (const auto& field : fields.fields) keys.push_back(field.key);
  return {name, keys,
          [&fields, accepted](const shell::Invoke& invoke) -> std::optional<std::string> {
            auto args = shell::decode_args(fields, invoke);
            if (!args) return args.error().outermost();
            if (accepted != nullptr) accepted(invoke, *args);
            return std::nullopt;
          }};
}

// An accepted text argument is the payload's member, byte for byte.
void same_text(const shell::Invoke& invoke, std::string_view key, const std::string& read) {
  check(invoke.json_payload()->at(std::string(key)) == read, "a text read differently", key);
}

const std::vector<Command>& commands() {
  static const std::vector<Command> table{
      command(
          "plugin:clipboard-manager|write_text", kTextArgs,
          +[](const shell::Invoke& invoke, const TextArgs& args) {
            same_text(invoke, "text", args.text);
          }),
      command(
          "plugin:shell|open", kShellOpenArgs,
          +[](const shell::Invoke& invoke, const OpenArgs& args) {
            same_text(invoke, "path", args.address);
            check(args.with.has_value() == !invoke.json_payload()->value("with", Json()).is_null(),
                  "`with` read differently");
          }),
      command("plugin:opener|open_url", kOpenUrlArgs),
      command("plugin:dialog|message", kMessageArgs),
      command("plugin:dialog|open", kFileDialogArgs),
      command(
          "plugin:fs|read_text_file", kPathArgs,
          +[](const shell::Invoke& invoke, const PathArgs& args) {
            same_text(invoke, "path", args.path);
          }),
      command("plugin:fs|mkdir", kPathWithOptionsArgs),
      command("plugin:fs|rename", kRenameArgs),
      command("plugin:fs|copy_file", kCopyArgs),
      command("plugin:fs|truncate", kTruncateArgs),
      command("plugin:store|load", kStoreLoadArgs),
      command("plugin:store|keys", kRidArgs),
      command("plugin:store|get", kRidKeyArgs),
      command("plugin:store|set", kStoreSetArgs),
  };
  return table;
}

// A command's answer to the payload: "ok", or its refusal.
std::string answer(const Command& command, const shell::Invoke& invoke) {
  auto refused = command.decode(invoke);
  if (!refused) return "ok";
  bool named = false;
  for (auto key : command.keys) {
    const std::string prefix = fuzz::argument_error_prefix(key, invoke.command);
    if (!refused->starts_with(prefix)) continue;
    named = true;
    if (invoke.has_bytes_payload()) {
      check(refused->substr(prefix.size()) == fuzz::bytes_payload_reason(invoke.command, key),
            "a bytes payload refused for another reason", *refused);
    }
  }
  check(named, "a refusal without one of its keys and its command", *refused);
  return std::move(*refused);
}

std::vector<std::string> answers(const shell::Invoke& call) {
  return fuzz::answers_of(call, commands(), answer);
}

void options_header(std::string_view text) {
  shell::Invoke invoke;
  invoke.command = "plugin:fs|write_text_file";
  invoke.payload = shell::Bytes{'x'};
  invoke.headers = {{"options", std::string(text)}};
  auto options = write_options(invoke);
  if (!options) {
    check(options.error().outermost().starts_with(
              fuzz::argument_error_prefix("options", invoke.command)),
          "a refused options header without its key", options.error().outermost());
  }
}

// A reply holding the input as text and as a key parses, with the text as the compact
// writer gives it.
void reply_of_raw_text(std::string_view raw) {
  std::string answered;
  shell::Responder responder([&](shell::InvokeResponse response) { answered = response.text; });
  responder.resolve(Json{{"name", std::string(raw)}, {std::string(raw), 1}});
  const Json back = Json::parse(answered, nullptr, false);
  check(!back.is_discarded(), "a reply that does not parse", answered);
  check(back.at("name") == text::to_valid_utf8(raw), "the text written otherwise than the writer");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = fuzz::as_text(data, size);
  options_header(text);
  reply_of_raw_text(text);
  fuzz::answer_as_payload(data, size, answers);
  return 0;
}
