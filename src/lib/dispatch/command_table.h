#pragma once
// The dispatcher: an exact, case-sensitive table from command name to body. Every call
// that names a command in the table runs as its own task on the shared runtime; the
// dispatcher never waits for it.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "common/result.h"
#include "shell/ipc/invoke.h"

namespace quillmark::dispatch {

using Json = nlohmann::json;

// A command body: reads its arguments from the invoke, does the work, and gives the
// reply value (Json null for none) or a failure whose outermost message is the reply.
using CommandBody = std::function<Result<Json>(const shell::Invoke& invoke)>;

class CommandTable {
 public:
  void add(std::string name, CommandBody body);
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

// "Command <name> not found"
std::string command_not_found(std::string_view name);

}  // namespace quillmark::dispatch
