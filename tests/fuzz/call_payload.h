#pragma once
// The input as a call's payload, for the targets over argument decoding: parsed JSON, or the
// raw bytes when it does not parse. A parsed payload is answered again once written out and
// read back, and must get the same answers.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "shell/ipc/invoke.h"

namespace quillmark::fuzz {

// The commands' argument-error form, written out here as the page reads it: the text before
// the reason, and the reason a bytes payload is refused with.
inline std::string argument_error_prefix(std::string_view key, std::string_view command) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: ";
}
inline std::string bytes_payload_reason(std::string_view command, std::string_view key) {
  return "command " + std::string(command) + " expected a value for key " + std::string(key) +
         " but the IPC call used a bytes payload";
}

// Each command's answer to the call's payload, `answer(command, invoke)` with the invoke
// named after the command.
template <class Commands, class Answer>
std::vector<std::string> answers_of(const shell::Invoke& call, const Commands& commands,
                                    Answer answer) {
  std::vector<std::string> out;
  shell::Invoke invoke;
  invoke.payload = call.payload;
  for (const auto& command : commands) {
    invoke.command = std::string(command.name);
    out.push_back(answer(command, invoke));
  }
  return out;
}

// `answers(call)` gives each command's answer to the call's payload.
template <class Answers>
void answer_as_payload(const std::uint8_t* data, std::size_t size, Answers answers) {
  shell::Invoke call;
  nlohmann::json payload = nlohmann::json::parse(as_text(data, size), nullptr,
                                                 /*allow_exceptions=*/false);
  if (payload.is_discarded()) {
    call.payload = shell::Bytes(data, data + size);
    (void)answers(call);
    return;
  }
  call.payload = payload;
  const std::vector<std::string> first = answers(call);
  call.payload = nlohmann::json::parse(payload.dump());
  check(answers(call) == first, "the payload written and read again is answered differently");
}

}  // namespace quillmark::fuzz
