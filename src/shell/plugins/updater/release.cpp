#include "shell/plugins/updater/release.h"

#include <nlohmann/json.hpp>

namespace quillmark::shell::updater {
namespace {

using Json = nlohmann::json;

Result<std::string> text_member(const Json& object, std::string_view name, std::string_view where) {
  const auto found = object.find(name);
  // Absent, null and non-text members give the same error, with `where` added to tell which object
  // was searched. An empty text passes.
  if (found == object.end() || !found->is_string()) {
    return Error("the release document has no text `" + std::string(name) + "`" +
                 std::string(where));
  }
  return found->get<std::string>();
}

Result<std::optional<std::string>> optional_text(const Json& object, std::string_view name) {
  const auto found = object.find(name);
  // Null counts as absent, but another non-text value is an error rather than being ignored.
  if (found == object.end() || found->is_null()) return std::optional<std::string>{};
  if (!found->is_string()) {
    return Error("the release document's `" + std::string(name) + "` is not a text");
  }
  return std::optional<std::string>(found->get<std::string>());
}

// \d{4}-\d{2}-\d{2}[Tt ]\d{2}:\d{2}:\d{2}(\.\d+)?([Zz]|[+-]\d{2}:\d{2}), the whole text, in one
// pass: the server's text may be of any length.
bool is_rfc3339(std::string_view text) {
  std::size_t at = 0;
  const auto digits = [&](std::size_t count) {
    for (std::size_t i = 0; i < count; ++i, ++at) {
      if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
    }
    return true;
  };
  const auto one_of = [&](std::string_view allowed) {
    if (at >= text.size() || allowed.find(text[at]) == std::string_view::npos) return false;
    ++at;
    return true;
  };
  if (!(digits(4) && one_of("-") && digits(2) && one_of("-") && digits(2) && one_of("Tt ") &&
        digits(2) && one_of(":") && digits(2) && one_of(":") && digits(2))) {
    return false;
  }
  if (one_of(".")) {
    if (!digits(1)) return false;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  }
  if (one_of("Zz")) return at == text.size();
  return one_of("+-") && digits(2) && one_of(":") && digits(2) && at == text.size();
}

}  // namespace

Result<Release> parse_release(std::string_view body, std::string_view platform_key) {
  // With exceptions off, bad input yields a discarded value, which the next line must test before
  // the document is used.
  const Json document = Json::parse(body, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) return Error("the release document is not valid JSON");
  if (!document.is_object()) return Error("the release document is not a JSON object");

  Release release;
  QM_TRY_ASSIGN(release.version_text, text_member(document, "version", ""));
  auto version = parse_semantic_version(release.version_text);
  if (!version) return std::move(version).error().context("the release version is invalid");
  release.version = std::move(version).value();
  QM_TRY_ASSIGN(release.notes, optional_text(document, "notes"));
  QM_TRY_ASSIGN(release.pub_date, optional_text(document, "pub_date"));
  if (release.pub_date && !is_rfc3339(*release.pub_date)) {
    return Error("the release date `" + *release.pub_date + "` is not an RFC 3339 date and time");
  }

  const auto platforms = document.find("platforms");
  // The mere presence of `platforms` decides the layout. Once it is there, even as null, a
  // top-level `url` is not used as a fallback.
  if (platforms != document.end()) {
    if (!platforms->is_object())
      return Error("the release document's `platforms` is not an object");
    // Only this platform's entry is looked at, so a malformed entry for another platform does no
    // harm.
    const auto entry = platforms->find(platform_key);
    if (entry == platforms->end() || !entry->is_object()) {
      return Error("the release has no entry for the platform `" + std::string(platform_key) + "`");
    }
    const std::string where = " for the platform `" + std::string(platform_key) + "`";
    QM_TRY_ASSIGN(release.url, text_member(*entry, "url", where));
    QM_TRY_ASSIGN(release.signature, text_member(*entry, "signature", where));
  } else {
    QM_TRY_ASSIGN(release.url, text_member(document, "url", ""));
    QM_TRY_ASSIGN(release.signature, text_member(document, "signature", ""));
  }
  return release;
}

}  // namespace quillmark::shell::updater
