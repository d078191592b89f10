/*
 * Turns a path key into file bytes or policy hashes. A lookup goes through the perfect-hash map
 * first; a hit hands its compressed stream to the decoder, which builds a new vector on each call,
 * with no cache between calls. A missing key and a failed decode look the same to the caller of
 * get: both give an empty optional.
 */
#include "shell/assets/embedded_asset_table.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <memory>

namespace quillmark::shell::assets {

std::optional<std::vector<std::uint8_t>> brotli_decompress(StoredBytes stream) {
  constexpr std::size_t kBufferSize = 4096;
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) return std::nullopt;

  std::vector<std::uint8_t> out;
  out.reserve(stream.size());
  std::array<std::uint8_t, kBufferSize> in_buffer;
  std::array<std::uint8_t, kBufferSize> out_buffer;
  std::size_t consumed = 0;
  std::size_t available_in = 0;
  const std::uint8_t* next_in = in_buffer.data();

  for (;;) {
    // Refills only once the decoder has used up the buffer, because a pass that stopped for output
    // space may leave input that next_in still points at. A 10000-byte stream arrives as 4096,
    // 4096 and 1808 bytes.
    if (available_in == 0 && consumed < stream.size()) {
      const std::size_t chunk = std::min(kBufferSize, stream.size() - consumed);
      std::copy_n(stream.data() + consumed, chunk, in_buffer.data());
      consumed += chunk;
      next_in = in_buffer.data();
      available_in = chunk;
    }
    std::size_t available_out = out_buffer.size();
    std::uint8_t* next_out = out_buffer.data();
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    // Copied before the result is looked at, since the pass that reports success can also have
    // written bytes.
    out.insert(out.end(), out_buffer.data(), next_out);
    switch (result) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        continue;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        if (consumed == stream.size()) return std::nullopt;  // truncated stream
        continue;
      case BROTLI_DECODER_RESULT_ERROR:
      default:
        return std::nullopt;
    }
  }
}

std::optional<std::vector<std::uint8_t>> EmbeddedAssetTable::get(const AssetPathKey& key) const {
  const FileMap::Entry* entry = files_.find(key.str());
  if (entry == nullptr) return std::nullopt;
  return brotli_decompress(entry->value);
}

PolicyHashList EmbeddedAssetTable::policy_hashes(const AssetPathKey& key) const {
  const PageHashMap::Entry* page = page_hashes_.find(key.str());
  return PolicyHashList(page != nullptr ? page->value : std::span<const PolicyHash>{},
                        script_hashes_);
}

}  // namespace quillmark::shell::assets
