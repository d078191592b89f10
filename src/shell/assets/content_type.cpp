/*
 * Works out a MIME type from a file's bytes and, where these say nothing, from its name.
 * content_type() tries the signature table, whose rows are predicates tested from top to bottom
 * with the first match winning, and then falls back on the extension table. Row order is therefore
 * part of the behaviour. The types returned are string literals, so the views stay valid for the
 * life of the program.
 */
#include "shell/assets/content_type.h"

#include <array>
#include <cctype>
#include <functional>

namespace quillmark::shell::assets {
namespace {

using Bytes = std::span<const std::uint8_t>;

// The size test comes first, so short input is a plain mismatch: "ustar" at offset 257 needs at
// least 262 bytes. The cast matters because char may be signed, and "\xFF" would then compare as
// -1 against 255.
bool has_at(Bytes b, std::size_t offset, std::string_view magic) {
  if (b.size() < offset + magic.size()) return false;
  for (std::size_t i = 0; i < magic.size(); ++i) {
    if (b[offset + i] != static_cast<std::uint8_t>(magic[i])) return false;
  }
  return true;
}

// ISO base media files name their kind in the "ftyp" box's major brand.
bool ftyp_brand(Bytes b, std::initializer_list<std::string_view> brands) {
  // Bytes 0 to 3 hold the box size and are not tested; "ftyp" fills 4 to 7 and the brand 8 to 11,
  // so shorter brands are padded with spaces, as in "qt  ".
  if (!has_at(b, 4, "ftyp")) return false;
  for (std::string_view brand : brands) {
    if (has_at(b, 8, brand)) return true;
  }
  return false;
}

// Gives the index of the first byte after an optional UTF-8 byte order mark and the whitespace
// behind it. It equals b.size() when nothing else follows, and has_at() then fails on its own size
// test.
std::size_t skip_text_lead(Bytes b) {
  std::size_t i = has_at(b, 0, "\xEF\xBB\xBF") ? 3 : 0;
  while (i < b.size() &&
         (b[i] == ' ' || b[i] == '\t' || b[i] == '\n' || b[i] == '\r' || b[i] == '\f')) {
    ++i;
  }
  return i;
}

// Just the data is upper-cased, so `upper` must be given in capitals or its letters never match.
bool has_at_ignoring_case(Bytes b, std::size_t offset, std::string_view upper) {
  if (b.size() < offset + upper.size()) return false;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    if (std::toupper(b[offset + i]) != static_cast<unsigned char>(upper[i])) return false;
  }
  return true;
}

bool is_html(Bytes b) {
  static constexpr std::array<std::string_view, 16> kTags = {
      "<!DOCTYPE HTML", "<HTML", "<HEAD",  "<SCRIPT", "<IFRAME", "<H1",   "<DIV", "<FONT",
      "<TABLE",         "<A",    "<STYLE", "<TITLE",  "<B",      "<BODY", "<BR",  "<P"};
  const std::size_t start = skip_text_lead(b);
  if (has_at(b, start, "<!--")) return true;
  for (std::string_view tag : kTags) {
    if (!has_at_ignoring_case(b, start, tag)) continue;
    const std::size_t next = start + tag.size();
    // The byte after the name must end it: "<pre>" matches "<P" but goes on with 'r' and is
    // refused. "<br>" fails at "<B" for the same reason and is accepted at "<BR" later in the
    // list. Data that stops right after the name is not enough.
    if (next < b.size() && (b[next] == ' ' || b[next] == '>')) return true;
  }
  return false;
}

// std::function gives one type to the closures from magic(), the lambdas and is_html, so they can
// share an array. That array is filled at program start, so other static initialisers must not
// depend on it.
struct Signature {
  std::string_view type;
  std::function<bool(Bytes)> matches;
};

// A signature with a zero byte in it has to be an sv literal: made from a plain char pointer,
// "\0asm" would have length 0 and match every input.
auto magic(std::string_view m, std::size_t offset = 0) {
  return [m, offset](Bytes b) { return has_at(b, offset, m); };
}

using namespace std::string_view_literals;

// Checked in order: executables, images, video, audio, fonts, documents, archives, and
// last the text formats.
const std::array kSignatures = {
    // executables
    Signature{"application/x-executable", magic("\x7F"
                                                "ELF")},
    Signature{"application/vnd.microsoft.portable-executable",
              [](Bytes b) { return b.size() >= 64 && has_at(b, 0, "MZ"); }},
    Signature{"application/x-mach-binary",
              [](Bytes b) {
                // The last two values are the first two with their bytes reversed, so both byte
                // orders are recognised.
                return has_at(b, 0, "\xFE\xED\xFA\xCE") || has_at(b, 0, "\xFE\xED\xFA\xCF") ||
                       has_at(b, 0, "\xCE\xFA\xED\xFE") || has_at(b, 0, "\xCF\xFA\xED\xFE");
              }},
    Signature{"application/wasm", magic("\0asm"sv)},
    Signature{"application/vnd.android.dex", magic("dex\n")},
    // images
    Signature{"image/jpeg", magic("\xFF\xD8\xFF")},
    Signature{"image/png", magic("\x89PNG\r\n\x1A\n")},
    Signature{"image/gif",
              [](Bytes b) { return has_at(b, 0, "GIF87a") || has_at(b, 0, "GIF89a"); }},
    Signature{"image/webp", [](Bytes b) { return has_at(b, 0, "RIFF") && has_at(b, 8, "WEBP"); }},
    Signature{
        "image/bmp",
        [](Bytes b) { return b.size() >= 14 && has_at(b, 0, "BM") && has_at(b, 6, "\0\0\0\0"sv); }},
    Signature{"image/tiff",
              [](Bytes b) { return has_at(b, 0, "II*\0"sv) || has_at(b, 0, "MM\0*"sv); }},
    Signature{"image/vnd.microsoft.icon", magic("\0\0\x01\0"sv)},
    Signature{"image/vnd.adobe.photoshop", magic("8BPS")},
    Signature{"image/jp2", magic("\0\0\0\x0CjP  "sv)},
    Signature{"image/avif",
              [](Bytes b) {
                // The rows built on ftyp_brand list different brands, so their order among
                // themselves does not matter.
                return ftyp_brand(b, {"avif", "avis"});
              }},
    Signature{"image/heif",
              [](Bytes b) {
                return ftyp_brand(b, {"heic", "heix", "mif1"});
              }},
    Signature{"image/jxl",
              [](Bytes b) {
                return has_at(b, 0, "\xFF\x0A") || has_at(b, 0, "\0\0\0\x0CJXL \r\n\x87\n"sv);
              }},
    // video
    Signature{"video/quicktime", [](Bytes b) { return ftyp_brand(b, {"qt  "}); }},
    Signature{"audio/mp4",
              [](Bytes b) {
                return ftyp_brand(b, {"M4A ", "M4B "});
              }},
    Signature{"video/mp4",
              [](Bytes b) {
                return ftyp_brand(b, {"isom", "iso2", "mp41", "mp42", "avc1", "dash", "M4V "});
              }},
    Signature{"video/webm", magic("\x1A\x45\xDF\xA3")},
    Signature{"video/x-msvideo",
              [](Bytes b) { return has_at(b, 0, "RIFF") && has_at(b, 8, "AVI "); }},
    Signature{"video/x-flv", magic("FLV\x01")},
    Signature{
        "video/mpeg",
        [](Bytes b) { return has_at(b, 0, "\0\0\x01\xBA"sv) || has_at(b, 0, "\0\0\x01\xB3"sv); }},
    // audio
    Signature{"audio/mpeg",
              [](Bytes b) {
                return has_at(b, 0, "ID3") || has_at(b, 0, "\xFF\xFB") ||
                       has_at(b, 0, "\xFF\xF3") || has_at(b, 0, "\xFF\xF2");
              }},
    Signature{"audio/aac",
              [](Bytes b) { return has_at(b, 0, "\xFF\xF1") || has_at(b, 0, "\xFF\xF9"); }},
    Signature{"audio/ogg", magic("OggS")},
    Signature{"audio/x-flac", magic("fLaC")},
    Signature{"audio/x-wav", [](Bytes b) { return has_at(b, 0, "RIFF") && has_at(b, 8, "WAVE"); }},
    Signature{"audio/midi", magic("MThd")},
    Signature{"audio/amr", magic("#!AMR")},
    // fonts
    Signature{"application/font-woff", magic("wOFF")},
    Signature{"application/font-woff", magic("wOF2")},
    Signature{"application/font-sfnt", magic("\0\x01\0\0\0"sv)},
    Signature{"application/font-sfnt", magic("OTTO")},
    // documents
    Signature{"application/pdf", magic("%PDF-")},
    Signature{"application/rtf", magic("{\\rtf")},
    Signature{"application/postscript", magic("%!PS")},
    Signature{"application/epub+zip",
              [](Bytes b) {
                // Must stay above the zip row, which accepts the same first four bytes. The first
                // entry's name starts at byte 30, after the fixed zip header: "mimetype" takes 30
                // to 37 and its content follows from 38.
                return has_at(b, 0, "PK\x03\x04") && has_at(b, 30, "mimetypeapplication/epub+zip");
              }},
    Signature{"application/x-ole-storage", magic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")},
    Signature{"application/vnd.sqlite3", magic("SQLite format 3\0"sv)},
    // archives
    Signature{"application/zip",
              [](Bytes b) {
                return has_at(b, 0, "PK\x03\x04") || has_at(b, 0, "PK\x05\x06") ||
                       has_at(b, 0, "PK\x07\x08");
              }},
    Signature{"application/gzip", magic("\x1F\x8B\x08")},
    Signature{
        "application/x-bzip2",
        [](Bytes b) { return has_at(b, 0, "BZh") && b.size() > 3 && b[3] >= '1' && b[3] <= '9'; }},
    Signature{"application/x-xz", magic("\xFD"
                                        "7zXZ\0"sv)},
    Signature{"application/x-7z-compressed", magic("7z\xBC\xAF\x27\x1C")},
    Signature{"application/vnd.rar", magic("Rar!\x1A\x07")},
    Signature{"application/x-tar", magic("ustar", 257)},
    Signature{"application/zstd", magic("\x28\xB5\x2F\xFD")},
    Signature{"application/x-lz4", magic("\x04\x22\x4D\x18")},
    Signature{"application/vnd.debian.binary-package", magic("!<arch>\ndebian-binary")},
    Signature{"application/x-unix-archive", magic("!<arch>\n")},
    Signature{"application/vnd.ms-cab-compressed", magic("MSCF\0\0\0\0"sv)},
    Signature{"application/x-compress",
              [](Bytes b) { return has_at(b, 0, "\x1F\x9D") || has_at(b, 0, "\x1F\xA0"); }},
    // text formats
    Signature{"text/html", is_html},
    Signature{"text/xml", [](Bytes b) { return has_at(b, skip_text_lead(b), "<?xml"); }},
    Signature{"text/x-shellscript", magic("#!")},
};

}  // namespace

// An empty view means that no row matched. Narrower rows must come before wider ones: a Debian
// package also starts with "!<arch>\n" and would otherwise be typed as a plain archive.
std::string_view type_from_signature(Bytes bytes) {
  for (const Signature& signature : kSignatures) {
    if (signature.matches(bytes)) return signature.type;
  }
  return {};
}

std::string_view type_from_extension(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  // The text after the last dot, compared with its case: "a.min.js" gives "js", "LICENSE" gives an
  // empty text and "A.CSS" gives "CSS"; the last two match no row and end as text/html.
  const std::string_view ext =
      dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
  struct Row {
    std::string_view ext;
    std::string_view type;
  };
  static constexpr std::array<Row, 16> kTypes = {{
      {"bin", "application/octet-stream"},
      {"css", "text/css"},
      {"less", "text/css"},
      {"sass", "text/css"},
      {"styl", "text/css"},
      {"csv", "text/csv"},
      {"html", "text/html"},
      {"ico", "image/vnd.microsoft.icon"},
      {"js", "text/javascript"},
      {"mjs", "text/javascript"},
      {"json", "application/json"},
      {"jsonld", "application/ld+json"},
      {"mp4", "video/mp4"},
      {"rtf", "application/rtf"},
      {"svg", "image/svg+xml"},
      {"txt", "text/plain"},
  }};
  for (const Row& row : kTypes) {
    if (row.ext == ext) return row.type;
  }
  return "text/html";
}

std::string_view content_type(Bytes bytes, std::string_view path) {
  // An SVG file often opens with "<?xml", which the signature table would report as text/xml;
  // skipping the table lets the name decide.
  if (!path.ends_with(".svg")) {
    const std::string_view by_signature = type_from_signature(bytes);
    // Content beats the name: PNG bytes in a file called "a.css" give image/png.
    if (!by_signature.empty() && by_signature != "text/plain") return by_signature;
  }
  return type_from_extension(path);
}

}  // namespace quillmark::shell::assets
