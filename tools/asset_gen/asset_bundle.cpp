/*
 * Reads a front-end directory into memory, compresses each file and hashes the scripts.
 * bundle_directory() drives it: it walks the tree, sorts the files by key, has compress_all() fill
 * in the streams on several threads, and then hashes the .js files and the scripts inside .html
 * pages from the uncompressed bytes. Sorting makes the result independent of the order in which
 * the file system lists entries. Read and listing errors are returned, while a failed compression
 * ends the process.
 */
#include "asset_bundle.h"

#include <brotli/encode.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "script_elements.h"
#include "shell/assets/asset_path_key.h"

namespace quillmark::tools::asset_gen {
namespace {

namespace fs = std::filesystem;

Result<std::vector<std::uint8_t>> read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Error("cannot open " + path.string());
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) return Error("cannot read " + path.string());
  return bytes;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string_view as_text(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Compresses every file on all cores; big files first so the slowest one starts early.
void compress_all(std::vector<BundledFile>& files) {
  // Indices are sorted instead of the files, which must keep their key order: sizes 10, 900, 50
  // give the order 1, 2, 0.
  std::vector<std::size_t> order(files.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return files[a].content.size() > files[b].content.size();
  });
  std::atomic<std::size_t> next{0};
  // hardware_concurrency() may return 0 when the count is unknown.
  const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w) {
    threads.emplace_back([&] {
      // fetch_add hands each index to exactly one worker, so no two threads write the same file
      // and no lock is needed.
      for (std::size_t i; (i = next.fetch_add(1)) < order.size();) {
        BundledFile& file = files[order[i]];
        file.stream = brotli_compress(file.content);
      }
    });
  }
  for (auto& thread : threads) thread.join();
}

}  // namespace

// Exactly 524288 bytes still get 11; one more byte gets 9.
int brotli_quality(std::size_t size) { return size <= 512 * 1024 ? 11 : 9; }

std::vector<std::uint8_t> brotli_compress(const std::vector<std::uint8_t>& content) {
  std::size_t size = BrotliEncoderMaxCompressedSize(content.size());
  // A bound of 0 means that it did not fit in size_t.
  if (size == 0) size = content.size() + 1024;
  std::vector<std::uint8_t> out(size);
  // size goes in as the capacity of out and comes back as the number of bytes written, hence the
  // resize below.
  if (!BrotliEncoderCompress(brotli_quality(content.size()), kBrotliWindowBits, BROTLI_MODE_GENERIC,
                             content.size(), content.data(), &size, out.data())) {
    std::fprintf(stderr, "asset_gen: Brotli compression failed\n");
    std::exit(1);
  }
  out.resize(size);
  return out;
}

Result<AssetBundle> bundle_directory(const fs::path& dist) {
  std::error_code ec;
  if (!fs::is_directory(dist, ec)) return Error("not a directory: " + dist.string());

  AssetBundle bundle;
  std::set<std::string> seen;
  for (fs::recursive_directory_iterator it(dist, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const fs::path relative = it->path().lexically_relative(dist);
    BundledFile file;
    file.key = shell::assets::AssetPathKey(relative.generic_string()).str();
    if (!seen.insert(file.key).second) return Error("two files share the key " + file.key);
    QM_TRY_ASSIGN(file.content, read_file(it->path()));
    bundle.files.push_back(std::move(file));
  }
  if (ec) return Error("cannot list " + dist.string() + ": " + ec.message());

  std::sort(bundle.files.begin(), bundle.files.end(),
            [](const BundledFile& a, const BundledFile& b) { return a.key < b.key; });
  compress_all(bundle.files);

  // These pointers stay valid because bundle.files is neither resized nor reordered from here on.
  std::vector<const BundledFile*> scripts;
  for (const BundledFile& file : bundle.files) {
    if (file.key.ends_with(".js")) scripts.push_back(&file);
    if (file.key.ends_with(".html")) {
      PageHashes page{file.key, {}};
      for (std::string_view text : script_texts(as_text(file.content))) {
        page.sources.push_back(sha256_source(text));
      }
      bundle.pages.push_back(std::move(page));
    }
  }
  // Upper case moves letters before the underscore: ab.js comes before a_.js here, though after it
  // in files. Keys that differ only in case keep their order from files.
  std::stable_sort(scripts.begin(), scripts.end(), [](const BundledFile* a, const BundledFile* b) {
    return upper(a->key) < upper(b->key);
  });
  for (const BundledFile* file : scripts) {
    bundle.script_hashes.push_back(sha256_source(as_text(file->content)));
  }
  return bundle;
}

}  // namespace quillmark::tools::asset_gen
