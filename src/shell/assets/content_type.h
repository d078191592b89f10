#pragma once
// The media type of a served file: the file's leading bytes first (a fixed table of
// well-known signatures), skipped for paths ending in ".svg", then the path's extension.

#include <cstdint>
#include <span>
#include <string_view>

namespace quillmark::shell::assets {

// The type named by a matching signature, or empty when none matches.
std::string_view type_from_signature(std::span<const std::uint8_t> bytes);

// The type for the text after the path's last "."; "text/html" for anything unknown.
std::string_view type_from_extension(std::string_view path);

// `path` is the requested path, not the candidate that was found.
std::string_view content_type(std::span<const std::uint8_t> bytes, std::string_view path);

}  // namespace quillmark::shell::assets
