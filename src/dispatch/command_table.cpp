#include "dispatch/command_table.h"

#include "common/runtime.h"

namespace quillmark::dispatch {

void CommandTable::add(std::string name, CommandBody body) {
  // A name added twice keeps the later body.
  bodies_.insert_or_assign(std::move(name), std::move(body));
}

bool CommandTable::contains(std::string_view name) const { return bodies_.contains(name); }

bool CommandTable::dispatch(shell::Invoke&& invoke) const {
  auto found = bodies_.find(invoke.command);
  if (found == bodies_.end()) return false;
  auto failed = shell::answer_failure(invoke);
  runtime::spawn([body = found->second, invoke = std::move(invoke)] { run_body(body, invoke); },
                 std::move(failed));
  return true;
}

void CommandTable::run_body(const CommandBody& body, const shell::Invoke& invoke) {
  auto outcome = body(invoke);
  // Replies are never logged: error texts can carry a token endpoint's answer.
  if (outcome) {
    invoke.responder.resolve_json_text(std::move(outcome).value().text());
  } else {
    invoke.responder.reject(outcome.error().outermost());
  }
}

}  // namespace quillmark::dispatch
