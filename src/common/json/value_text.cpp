#include "common/json/value_text.h"

#include "common/text/utf8.h"

namespace quillmark::json {
namespace {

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

// nlohmann's writer checks the text as it writes; only a value it refuses is copied and mended.
template <class BasicJson>
std::string text_of(const BasicJson& value) {
  try {
    return value.dump();
  } catch (const typename BasicJson::type_error&) {
    return with_valid_utf8(value).dump();
  }
}

}  // namespace

std::string value_text(const nlohmann::json& value) { return text_of(value); }
std::string value_text(const nlohmann::ordered_json& value) { return text_of(value); }

}  // namespace quillmark::json
