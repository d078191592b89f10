#include "common/json/document_text.h"

namespace quillmark::json {
namespace {

// Builds the top-level value by hand and everything below it as plain Json, so the
// top-level object keeps its members in text order with repeated keys.
class TopLevelBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  explicit TopLevelBuilder(TopLevelValue& top) : top_(top) {}

  bool null() { return add(Json(nullptr)); }
  bool boolean(bool value) { return add(Json(value)); }
  bool number_integer(number_integer_t value) { return add(Json(value)); }
  bool number_unsigned(number_unsigned_t value) { return add(Json(value)); }
  bool number_float(number_float_t value, const string_t&) { return add(Json(value)); }
  bool string(string_t& value) { return add(Json(std::move(value))); }
  bool binary(binary_t& value) { return add(Json::binary(std::move(value))); }

  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool key(string_t& key) {
    keys_.back() = std::move(key);
    return true;
  }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    std::string text = error.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." loses its tag.
    if (auto end = text.find("] "); text.starts_with("[json.exception") && end != text.npos) {
      text.erase(0, end + 2);
    }
    message_ = std::move(text);
    return false;
  }

  const std::string& message() const { return message_; }

 private:
  bool open(Json container) {
    if (!started_) {
      started_ = true;
      top_.kind = container.is_object() ? TopLevelValue::Kind::Object : TopLevelValue::Kind::Array;
      keys_.emplace_back();
      depth_ = 1;
      return true;
    }
    open_.push_back(std::move(container));
    keys_.emplace_back();
    ++depth_;
    return true;
  }

  bool close() {
    keys_.pop_back();
    --depth_;
    if (open_.empty()) return true;  // the top-level container itself
    Json done = std::move(open_.back());
    open_.pop_back();
    return add(std::move(done));
  }

  bool add(Json value) {
    if (!started_) {
      started_ = true;
      top_.kind = TopLevelValue::Kind::Other;
      top_.other = std::move(value);
      return true;
    }
    if (!open_.empty()) {
      Json& parent = open_.back();
      if (parent.is_object()) {
        parent[keys_.back()] = std::move(value);
      } else {
        parent.push_back(std::move(value));
      }
      return true;
    }
    if (top_.kind == TopLevelValue::Kind::Object) {
      top_.members.emplace_back(std::move(keys_.back()), std::move(value));
    } else {
      top_.elements.push_back(std::move(value));
    }
    return true;
  }

  TopLevelValue& top_;
  std::vector<Json> open_;  // containers below the top level, innermost last
  std::vector<std::string> keys_;
  int depth_ = 0;
  bool started_ = false;
  std::string message_;
};

}  // namespace

Result<TopLevelValue> parse_top_level(std::string_view text) {
  TopLevelValue top;
  TopLevelBuilder builder(top);
  bool parsed = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json,
                                /*strict=*/true);
  if (!parsed) return Error(builder.message().empty() ? "invalid JSON" : builder.message());
  return top;
}

}  // namespace quillmark::json
