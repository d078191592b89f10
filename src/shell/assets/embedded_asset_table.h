#pragma once
// The web interface's files as the program carries them: one Brotli stream per file in
// constant data, found through a perfect-hash map, plus the content-security-policy
// hashes of every script file and of each HTML page's own script elements. The table
// owns nothing; it refers to constant data and is safe to read from any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "shell/assets/asset_path_key.h"
#include "shell/assets/perfect_hash_map.h"

namespace quillmark::shell::assets {

// One policy source such as "'sha256-…'", for script-src or style-src.
struct PolicyHash {
  enum class Kind : std::uint8_t { Script = 0, Style = 1 };
  Kind kind;
  std::string_view source;
};

using StoredBytes = std::span<const std::uint8_t>;
using FileMap = PerfectHashMap<StoredBytes>;
using PageHashMap = PerfectHashMap<std::span<const PolicyHash>>;

// A page's own hashes followed by every script file's hash; borrows from the table.
class PolicyHashList {
 public:
  PolicyHashList(std::span<const PolicyHash> page, std::span<const PolicyHash> scripts)
      : page_(page), scripts_(scripts) {}

  std::size_t size() const { return page_.size() + scripts_.size(); }
  const PolicyHash& operator[](std::size_t i) const {
    return i < page_.size() ? page_[i] : scripts_[i - page_.size()];
  }

  class Iterator {
   public:
    Iterator(const PolicyHashList* list, std::size_t i) : list_(list), i_(i) {}
    const PolicyHash& operator*() const { return (*list_)[i_]; }
    Iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const Iterator& other) const { return i_ == other.i_; }

   private:
    const PolicyHashList* list_;
    std::size_t i_;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

 private:
  std::span<const PolicyHash> page_;
  std::span<const PolicyHash> scripts_;
};

class EmbeddedAssetTable {
 public:
  EmbeddedAssetTable(FileMap files, std::span<const PolicyHash> script_hashes,
                     PageHashMap page_hashes)
      : files_(files), script_hashes_(script_hashes), page_hashes_(page_hashes) {}

  // Nothing to prepare for this table; kept so every asset provider starts the same way.
  void setup() const {}

  // The decompressed file, or nothing when the key is absent or its stream does not decode.
  std::optional<std::vector<std::uint8_t>> get(const AssetPathKey& key) const;

  // Every (key, compressed stream) pair in table order.
  std::span<const FileMap::Entry> iterate() const { return files_.entries(); }

  // The page's own script-element hashes (when it has an entry), then all script hashes.
  PolicyHashList policy_hashes(const AssetPathKey& key) const;

  const FileMap& files() const { return files_; }
  std::span<const PolicyHash> script_hashes() const { return script_hashes_; }
  const PageHashMap& page_hashes() const { return page_hashes_; }

 private:
  FileMap files_;
  std::span<const PolicyHash> script_hashes_;
  PageHashMap page_hashes_;
};

// Decodes one complete Brotli stream through 4096-byte input and output buffers; any
// failure, a truncated stream included, gives nothing.
std::optional<std::vector<std::uint8_t>> brotli_decompress(StoredBytes stream);

}  // namespace quillmark::shell::assets
