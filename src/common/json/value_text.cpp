#include "common/json/value_text.h"

#include "common/text/utf8.h"

namespace quillmark::json {
namespace {

template <class BasicJson>
bool only_utf8(const BasicJson& value) {
  if (value.is_string()) {
    return text::is_valid_utf8(value.template get_ref<const typename BasicJson::string_t&>());
  }
  if (value.is_array()) {
    for (const auto& element : value) {
      if (!only_utf8(element)) return false;
    }
  } else if (value.is_object()) {
    for (auto member = value.begin(); member != value.end(); ++member) {
      if (!text::is_valid_utf8(member.key()) || !only_utf8(member.value())) return false;
    }
  }
  return true;
}

// `value` with its strings and keys made valid; of two keys that become one, the first stays.
template <class BasicJson>
BasicJson with_valid_utf8(const BasicJson& value) {
  if (value.is_string()) {
    return BasicJson(
        text::to_valid_utf8(value.template get_ref<const typename BasicJson::string_t&>()));
  }
  if (value.is_array()) {
    BasicJson out = BasicJson::array();
    for (const auto& element : value) out.push_back(with_valid_utf8(element));
    return out;
  }
  if (value.is_object()) {
    BasicJson out = BasicJson::object();
    for (auto member = value.begin(); member != value.end(); ++member) {
      out.emplace(text::to_valid_utf8(member.key()), with_valid_utf8(member.value()));
    }
    return out;
  }
  return value;
}

template <class BasicJson>
std::string text_of(const BasicJson& value) {
  if (only_utf8(value)) return value.dump();
  return with_valid_utf8(value).dump();
}

}  // namespace

std::string value_text(const nlohmann::json& value) { return text_of(value); }
std::string value_text(const nlohmann::ordered_json& value) { return text_of(value); }

}  // namespace quillmark::json
