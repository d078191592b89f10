#pragma once
// A compact JSON writer whose output is exact to the byte: no whitespace outside strings,
// members in the order written, and minimal string escaping (\" \\ \b \f \n \r \t, other
// characters below U+0020 as \u00xx, everything else as its UTF-8 bytes). Hashes are
// taken over this text, so it must never change for the same values.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmark::json {

class CompactWriter {
 public:
  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  void key(std::string_view name);

  void string(std::string_view text);
  void null();
  void boolean(bool value);
  void integer(std::int64_t value);
  void optional_string(const std::optional<std::string>& text);
  void optional_boolean(const std::optional<bool>& value);
  void string_list(const std::vector<std::string>& texts);
  void optional_string_list(const std::optional<std::vector<std::string>>& texts);
  // Text that is already JSON (a value written by another CompactWriter).
  void raw(std::string_view json_text);

  const std::string& text() const& { return out_; }
  std::string text() && { return std::move(out_); }

 private:
  void before_value();

  std::string out_;
  std::vector<bool> first_;  // per open container: nothing written in it yet
  bool after_key_ = false;
};

// `text` as a JSON string literal with the writer's escaping. A byte sequence that is not
// UTF-8 is written as U+FFFD, so the reply always parses.
void append_json_string(std::string& out, std::string_view text);

}  // namespace quillmark::json
