// The default window icon: 32 x 32 opaque RGBA, dark slate with a light "Q" mark, computed
// by the compiler so the program carries the finished pixels.

#include <array>
#include <cstdint>

#include "shell/context/default_icon.h"

namespace quillmark::shell {
namespace {

constexpr int kSize = 32;

constexpr bool in_mark(int x, int y) {
  // Pixel centres in half-pixel units around the icon's centre (32, 32).
  const int cx = 2 * x + 1 - kSize;
  const int cy = 2 * y + 1 - kSize;
  const int r2 = cx * cx + cy * cy;
  const bool ring = r2 >= 16 * 16 && r2 <= 22 * 22;
  // The tail: a short diagonal stroke from the ring's lower right outwards.
  const int along = cx + cy;  // distance along the diagonal, scaled
  const int across = cx - cy;
  const bool tail = along >= 22 && along <= 40 && across >= -5 && across <= 5;
  return ring || tail;
}

constexpr std::array<std::uint8_t, kSize * kSize * 4> make_pixels() {
  std::array<std::uint8_t, kSize * kSize * 4> pixels{};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const bool mark = in_mark(x, y);
      const auto at = static_cast<std::size_t>((y * kSize + x) * 4);
      pixels[at + 0] = mark ? 226 : 15;
      pixels[at + 1] = mark ? 232 : 23;
      pixels[at + 2] = mark ? 240 : 42;
      pixels[at + 3] = 255;
    }
  }
  return pixels;
}

constexpr auto kPixels = make_pixels();

}  // namespace

Icon default_window_icon() { return {kSize, kSize, kPixels}; }

}  // namespace quillmark::shell
