#pragma once
// Binds what a body was handed at registration (the state, the database location) to its
// first parameter, leaving the decoded arguments.

#include <utility>

namespace quillmark::commands {

template <class First, class Body>
auto bind_first(First first, Body body) {
  return [first = std::move(first), body](const auto& args) { return body(first, args); };
}

}  // namespace quillmark::commands
