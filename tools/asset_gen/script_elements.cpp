#include "script_elements.h"

#include <cctype>

#include "common/digest/sha256.h"
#include "common/secrets/base64.h"

namespace quillmark::tools::asset_gen {
namespace {

// `lower` must already be in lower case, since only `text` is folded. The cast matters because
// std::tolower is undefined for negative char values.
bool starts_with_ignoring_case(std::string_view text, std::size_t at, std::string_view lower) {
  if (text.size() < at + lower.size()) return false;
  for (std::size_t i = 0; i < lower.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != lower[i]) return false;
  }
  return true;
}

// Keeps a longer name such as "<scripted>" from passing as "<script"; the end of the text also
// ends a name.
bool ends_tag_name(std::string_view text, std::size_t at) {
  if (at >= text.size()) return true;
  const char c = text[at];
  return c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The position after the '>' closing the tag that starts at `at`; quoted values may hold '>'.
std::size_t after_tag(std::string_view text, std::size_t at) {
  char quote = 0;
  for (std::size_t i = at; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return text.size();
}

}  // namespace

std::vector<std::string_view> script_texts(std::string_view html) {
  std::vector<std::string_view> texts;
  std::size_t i = 0;
  while ((i = html.find('<', i)) != std::string_view::npos) {
    if (html.compare(i, 4, "<!--") == 0) {
      const std::size_t end = html.find("-->", i + 4);
      if (end == std::string_view::npos) break;
      i = end + 3;
      continue;
    }
    // "<script" has 7 characters, so i + 7 is the first position after the name.
    if (!starts_with_ignoring_case(html, i, "<script") || !ends_tag_name(html, i + 7)) {
      ++i;
      continue;
    }
    const std::size_t content = after_tag(html, i + 7);
    std::size_t close = content;
    while (close < html.size()) {
      close = html.find('<', close);
      if (close == std::string_view::npos) {
        close = html.size();
        break;
      }
      if (starts_with_ignoring_case(html, close, "</script") && ends_tag_name(html, close + 8)) {
        break;
      }
      // A '<' inside the code, as in "a < b", does not end the element, so the search goes on just
      // behind it.
      ++close;
    }
    texts.push_back(html.substr(content, close - content));
    i = close;
  }
  return texts;
}

std::string sha256_source(std::string_view bytes) {
  return "'sha256-" + secrets::base64_encode(digest::sha256(bytes)) + "'";
}

}  // namespace quillmark::tools::asset_gen
