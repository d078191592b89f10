#pragma once
// A call's arguments decoded into one struct, whose field table names each argument's key
// in the order the arguments are read; the page's commands and the shell's built-ins alike:
//
//   struct UserItemArgs { std::string user_id; std::string id; };
//   inline const json::FieldTable<UserItemArgs> kUserItemArgs{"UserItemArgs", {
//       json::field<&UserItemArgs::user_id>("userId"), json::field<&UserItemArgs::id>("id")}};
//
// A std::optional member is an optional argument (absent or null: no value); every other
// member is required. Decoding reads field by field in declaration order and stops at the
// first argument that fails, with the argument readers' texts (args.h), so a body sees the
// same answers as one that read its arguments one by one in that order.

#include "common/json/field_table.h"
#include "shell/ipc/args.h"

namespace quillmark::shell {

template <class Args>
Result<Args> decode_args(const json::FieldTable<Args>& fields, const Invoke& invoke) {
  Args out{};
  for (const json::Field<Args>& field : fields.fields) {
    auto member = detail::lookup(invoke, field.key);
    if (!member) return std::move(member).error();
    if (*member == nullptr) {
      if (field.presence == json::Presence::Required) {
        return missing_required_key(invoke.command, field.key);
      }
      continue;
    }
    if (field.presence == json::Presence::Optional && (*member)->is_null()) continue;
    if (Status read = field.read(out, **member); !read) {
      return invalid_args(invoke.command, field.key, read.error().outermost());
    }
  }
  if (fields.finish != nullptr) fields.finish(out);
  return out;
}

// The argument list of a command that takes none: any payload, bytes too, decodes.
struct NoArgs {};
inline const json::FieldTable<NoArgs> kNoArgs{"NoArgs", {}};

}  // namespace quillmark::shell
