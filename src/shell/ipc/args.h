#pragma once
// What reading one named argument from the call's payload rests on (decode_args.h reads
// them all): the member, and the argument error the page sees:
//   invalid args `<key>` for command `<command>`: <reason>
// A payload that is not an object behaves as if every key were absent; a raw-bytes
// payload refuses every argument; a key sent twice has kept its last value when parsed.

#include <string>
#include <string_view>

#include "common/json/read.h"
#include "common/result.h"
#include "shell/ipc/invoke.h"

namespace quillmark::shell {

Error invalid_args(std::string_view command, std::string_view key, std::string_view reason);
// "invalid args `<key>` for command `<command>`: command <command> missing required key <key>"
Error missing_required_key(std::string_view command, std::string_view key);

namespace detail {
// The member named `key`, null when absent (also for a payload that is not an object),
// or an error for a bytes payload.
Result<const json::Json*> lookup(const Invoke& invoke, std::string_view key);
}  // namespace detail

}  // namespace quillmark::shell
