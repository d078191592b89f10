/*
 * Works from a file name's extension: cuts it out of a path, lower-cases it, and maps it to a
 * broad category, a media type or a storage name. media_type_for_name runs the whole chain itself,
 * from file_extension through lower_case to a scan of kMediaTypes. stored_file_name also
 * lower-cases what it is given, but file_type_for_extension compares its argument as it stands, so
 * its caller must lower-case first. The functions keep no state between calls.
 */
#include "commands/files/file_types.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <array>
#include <utility>

#include "common/text/utf8.h"

namespace quillmark::commands::files {
namespace {

bool contains(std::initializer_list<std::string_view> words, std::string_view word) {
  for (auto candidate : words) {
    if (candidate == word) return true;
  }
  return false;
}

// Keys are lower case and have no dot, because the lookup compares them with a lower-cased
// extension. The size must follow the number of entries: too small fails to compile, too large
// leaves pairs with empty strings at the end.
constexpr std::array<std::pair<std::string_view, std::string_view>, 52> kMediaTypes = {{
    {"7z", "application/x-7z-compressed"},
    {"bmp", "image/bmp"},
    {"c", "text/x-c"},
    {"cpp", "text/x-c++src"},
    {"css", "text/css"},
    {"csv", "text/csv"},
    {"doc", "application/msword"},
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    {"gif", "image/gif"},
    {"gz", "application/gzip"},
    {"h", "text/x-c"},
    {"htm", "text/html"},
    {"html", "text/html"},
    {"ico", "image/x-icon"},
    {"java", "text/x-java"},
    {"jpeg", "image/jpeg"},
    {"jpg", "image/jpeg"},
    {"js", "text/javascript"},
    {"json", "application/json"},
    {"log", "text/plain"},
    {"markdown", "text/markdown"},
    {"md", "text/markdown"},
    {"mp3", "audio/mpeg"},
    {"mp4", "video/mp4"},
    {"odp", "application/vnd.oasis.opendocument.presentation"},
    {"ods", "application/vnd.oasis.opendocument.spreadsheet"},
    {"odt", "application/vnd.oasis.opendocument.text"},
    {"pages", "application/vnd.apple.pages"},
    {"pdf", "application/pdf"},
    {"png", "image/png"},
    {"ppt", "application/vnd.ms-powerpoint"},
    {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
    {"py", "text/x-python"},
    {"rs", "text/x-rust"},
    {"rst", "text/x-rst"},
    {"rtf", "application/rtf"},
    {"sh", "application/x-sh"},
    {"svg", "image/svg+xml"},
    {"tar", "application/x-tar"},
    {"tif", "image/tiff"},
    {"tiff", "image/tiff"},
    {"toml", "application/toml"},
    {"ts", "video/mp2t"},
    {"txt", "text/plain"},
    {"wav", "audio/wav"},
    {"webp", "image/webp"},
    {"xls", "application/vnd.ms-excel"},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    {"xml", "text/xml"},
    {"yaml", "application/yaml"},
    {"yml", "application/yaml"},
    {"zip", "application/zip"},
}};

}  // namespace

// Trailing slashes are dropped first, so "/a/b.tar.gz/" gives "gz". The path "/" is kept by the
// size check and then has an empty name, which gives none.
std::optional<std::string> file_extension(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  auto slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // ".." needs this check: its last dot is at index 1, so the test below would let it through with
  // an empty extension.
  if (name.empty() || name == "." || name == "..") return std::nullopt;
  auto dot = name.rfind('.');
  // A name such as ".profile" has no extension, while "notes." has an empty one.
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  std::string_view extension = name.substr(dot + 1);
  if (!text::is_valid_utf8(extension)) return std::string();
  return std::string(extension);
}

std::string lower_case(std::string_view text) {
  std::string out;
  // The root locale keeps the result independent of the machine's language. Under Turkish rules
  // "GIF" would get a dotless i and match no key.
  icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(out);
  return out;
}

// These lists are separate from kMediaTypes: "zip" has a media type there but is "other" here.
std::string_view file_type_for_extension(std::string_view e) {
  if (contains({"c", "h", "rs", "js", "ts", "py", "cpp", "css", "xml", "java", "html", "json",
                "yaml", "toml"},
               e)) {
    return "code";
  }
  if (contains({"md", "txt", "rst", "log", "csv", "markdown"}, e)) return "text";
  if (contains({"jpg", "png", "gif", "bmp", "svg", "ico", "jpeg", "webp", "tiff"}, e)) {
    return "image";
  }
  if (contains({"doc", "odt", "rtf", "docx", "pages"}, e)) return "document";
  if (e == "pdf") return "pdf";
  return "other";
}

std::string stored_file_name(std::string_view id, const std::optional<std::string>& extension) {
  std::string name(id);
  // The limit counts the bytes before lower-casing. Id "a1" with "PDF" gives "a1.pdf"; a longer
  // extension is left out and the name is the id alone.
  if (extension && !extension->empty() && extension->size() <= 10) {
    name += "." + lower_case(*extension);
  }
  return name;
}

std::optional<std::string> media_type_for_name(std::string_view file_name) {
  auto extension = file_extension(file_name);
  // None and empty are treated alike, so a name with an undecodable extension has no media type.
  if (!extension || extension->empty()) return std::nullopt;
  std::string lower = lower_case(*extension);
  for (const auto& [known, media_type] : kMediaTypes) {
    if (known == lower) return std::string(media_type);
  }
  return std::nullopt;
}

}  // namespace quillmark::commands::files
