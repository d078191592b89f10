/*
 * Fills endpoint templates by plain text substitution and tests an endpoint's scheme. The two
 * functions don't call each other, and neither parses the URL.
 */
#include "shell/plugins/updater/endpoint.h"

#include <utility>

namespace quillmark::shell::updater {
namespace {

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a value that contains `from` is not expanded
  // again and the loop ends.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::string fill_endpoint(std::string_view endpoint, std::string_view current_version,
                          std::string_view target, std::string_view arch) {
  std::string url(endpoint);
  const std::pair<std::string_view, std::string_view> names[] = {
      {"current_version", current_version}, {"target", target}, {"arch", arch}};
  for (const auto& [name, value] : names) {
    // Values go in as they stand, without percent-encoding.
    replace_all(url, "{{" + std::string(name) + "}}", value);
    replace_all(url, "%7B%7B" + std::string(name) + "%7D%7D", value);
  }
  return url;
}

Status require_secure_endpoint(std::string_view endpoint, bool allow_insecure) {
  if (allow_insecure || starts_with_ignoring_case(endpoint, "https://")) return ok_status();
  return Error("The configured updater endpoint must use a secure protocol like `https`.");
}

}  // namespace quillmark::shell::updater
