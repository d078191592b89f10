#pragma once
// The input as a call's payload, for the targets over argument decoding: parsed JSON, or the
// raw bytes when it does not parse. A parsed payload is answered again once written out and
// read back, and must get the same answers.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "shell/ipc/invoke.h"

namespace quillmark::fuzz {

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
