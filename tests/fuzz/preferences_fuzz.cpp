// The readers of "preferences.json" and "system_prompts.json": a file the reader accepts is
// written to a text that reads back and is written again byte for byte. API keys are
// sealed on the way out and opened on the way in, under a fixed key and nonce here so the
// written texts compare. The program reads the files only when they are UTF-8 text.

#include <memory>

#include "app_state/preference_json.h"
#include "common/secrets/sealing.h"
#include "common/text/utf8.h"
#include "fuzz/fuzz_support.h"

namespace {

using namespace quillmark::app_state;
using quillmark::fuzz::check;

template <class Read, class Write>
void round_trip(std::string_view text, Read read, Write write, std::string_view name) {
  auto first = read(text);
  if (!first) return;
  auto written = write(*first);
  check(static_cast<bool>(written), "cannot be written", name);
  auto again = read(*written);
  check(static_cast<bool>(again), "its own text does not read back", name);
  auto rewritten = write(*again);
  check(rewritten && *rewritten == *written, "written differently the second time", name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool keyed = [] {
    quillmark::secrets::Key key{};
    key.fill(0x2a);
    quillmark::secrets::use_keyring(std::make_shared<quillmark::secrets::Keyring>(
        std::vector{key},
        [](std::span<unsigned char> nonce) { std::fill(nonce.begin(), nonce.end(), 0); }));
    return true;
  }();
  (void)keyed;
  // The files are read only when they are UTF-8 text.
  const auto text = quillmark::fuzz::as_text(data, size);
  if (quillmark::text::lossy_utf8(text) != text) return 0;
  round_trip(text, read_preferences, write_preferences, "preferences");
  round_trip(text, read_system_prompts, write_system_prompts, "system prompts");
  return 0;
}
