#pragma once
// A JSON value as the compact text of a reply: as nlohmann writes it, except that a string
// or key holding bytes that are not UTF-8 (a file name, say) has each ill-formed run written as
// one U+FFFD, as the compact writer writes it, where nlohmann's writer would throw. The reply
// always parses; valid text is written unchanged.

#include <nlohmann/json.hpp>
#include <string>

namespace quillmark::json {

std::string value_text(const nlohmann::json& value);
std::string value_text(const nlohmann::ordered_json& value);

}  // namespace quillmark::json
