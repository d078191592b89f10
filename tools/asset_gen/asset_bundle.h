#pragma once
// The front-end directory read into what the embedded table is made of: each file's key
// and Brotli stream, the script hashes and the per-page hashes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "common/result.h"

namespace quillmark::tools::asset_gen {

struct BundledFile {
  std::string key;                    // AssetPathKey of the path relative to the directory
  std::vector<std::uint8_t> content;  // uncompressed bytes
  std::vector<std::uint8_t> stream;   // one Brotli stream, 22-bit window
};

struct PageHashes {
  std::string key;
  std::vector<std::string> sources;  // one per script element
};

struct AssetBundle {
  std::vector<BundledFile> files;          // sorted by key
  std::vector<std::string> script_hashes;  // .js files, by key compared in upper case
  std::vector<PageHashes> pages;           // .html files, sorted by key
};

// Window of every stream.
inline constexpr int kBrotliWindowBits = 22;

// Quality by size: the best for small files, a faster level for big bundles.
int brotli_quality(std::size_t size);

std::vector<std::uint8_t> brotli_compress(const std::vector<std::uint8_t>& content);

Result<AssetBundle> bundle_directory(const std::filesystem::path& dist);

}  // namespace quillmark::tools::asset_gen
