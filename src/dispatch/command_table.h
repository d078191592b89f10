#pragma once
// The dispatcher: an exact, case-sensitive table from command name to body. Every call
// that names a command in the table runs as its own task on the shared runtime; the
// dispatcher never waits for it.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>

#include "common/json/value_text.h"
#include "common/result.h"
#include "shell/ipc/decode_args.h"
#include "shell/ipc/invoke.h"

namespace quillmark::dispatch {

using Json = nlohmann::json;

// A command's reply: the compact JSON text the page receives, made by one of two writers,
// each keeping its own exact bytes:
//  - compact_text: text written by json::CompactWriter, as the records' field tables write
//    them (members in declaration order, the writer's escaping);
//  - value: a JSON value as nlohmann writes it (the preference records, a plain string); an
//    ordered value keeps its members in insertion order, a plain one in key order; text that
//    is not UTF-8 is written as compact_text's writer writes it.
class Reply {
 public:
  static Reply compact_text(std::string text) { return Reply(std::move(text)); }
  static Reply value(const nlohmann::ordered_json& value) { return Reply(json::value_text(value)); }
  static Reply null() { return compact_text("null"); }

  const std::string& text() const& { return text_; }
  std::string&& text() && { return std::move(text_); }

 private:
  explicit Reply(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

// A command body: reads its arguments from the invoke, does the work, and gives the
// reply (null for none) or a failure whose outermost message is the reply.
using CommandBody = std::function<Result<Reply>(const shell::Invoke& invoke)>;

// A body that takes its decoded arguments (decode_args.h); whatever else it needs is
// handed to it when it is registered.
template <class Args>
using TypedBody = std::function<Result<Reply>(const Args& args)>;

// The table's form of a typed body: decode, then run it. `fields` is a namespace-scope
// table, so no call copies it.
template <class Args>
CommandBody typed_body(const json::FieldTable<Args>& fields, TypedBody<Args> body) {
  return [fields = &fields, body = std::move(body)](const shell::Invoke& invoke) -> Result<Reply> {
    auto args = shell::decode_args(*fields, invoke);
    if (!args) return std::move(args).error();
    return body(*args);
  };
}

class CommandTable {
 public:
  void add(std::string name, CommandBody body);
  template <class Args>
  void add(std::string name, const json::FieldTable<Args>& fields,
           std::type_identity_t<TypedBody<Args>> body) {
    add(std::move(name), typed_body(fields, std::move(body)));
  }
  bool contains(std::string_view name) const;

  // Starts the command (taking the invoke) and returns true, or returns false for a name
  // outside the table, leaving the invoke untouched;
  // the shell then answers "Command <name> not found".
  bool dispatch(shell::Invoke&& invoke) const;

  // Runs the body on the calling thread and answers; what each task does.
  static void run_body(const CommandBody& body, const shell::Invoke& invoke);

 private:
  std::map<std::string, CommandBody, std::less<>> bodies_;
};

}  // namespace quillmark::dispatch
