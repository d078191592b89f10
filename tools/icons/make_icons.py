#!/usr/bin/env python3
"""Draws the program's logo mark (the "Q" of the window icon: a ring with a diagonal tail,
white on dark navy) as the web interface's icon files under ui/public/ and as the desktop
entry's icon theme files under config/desktop/icons/ (installed by `cmake --install`).

Run it after changing the mark; its output is committed. Standard library only.
"""

import json
import math
import struct
import zlib
from pathlib import Path

NAVY = (16, 23, 43)
WHITE = (255, 255, 255)

# The mark on a 32-unit square, as the window icon draws it: a ring between radii 8 and 11
# around the centre, and a tail 3.5 units wide along the lower-right diagonal.
CENTRE = 16.0
RING = (8.0, 11.0)
TAIL_FROM, TAIL_TO, TAIL_HALF_WIDTH = 7.78, 14.14, 1.77


def in_mark(x: float, y: float) -> bool:
    dx, dy = x - CENTRE, y - CENTRE
    radius = math.hypot(dx, dy)
    if RING[0] <= radius <= RING[1]:
        return True
    along = (dx + dy) / math.sqrt(2)
    across = abs(dx - dy) / math.sqrt(2)
    return TAIL_FROM <= along <= TAIL_TO and across <= TAIL_HALF_WIDTH


def render(size: int, scale: float = 1.0, samples: int = 4) -> bytes:
    """RGBA rows of the icon; `scale` below 1 shrinks the mark towards the centre."""
    rows = bytearray()
    unit = 32.0 / size
    for py in range(size):
        rows.append(0)  # PNG filter type: none
        for px in range(size):
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) * unit
                    y = (py + (sy + 0.5) / samples) * unit
                    hits += in_mark(CENTRE + (x - CENTRE) / scale, CENTRE + (y - CENTRE) / scale)
            cover = hits / (samples * samples)
            rows.extend(round(n + (w - n) * cover) for n, w in zip(NAVY, WHITE))
            rows.append(255)
    return bytes(rows)


def png(size: int, scale: float = 1.0) -> bytes:
    def chunk(kind: bytes, data: bytes) -> bytes:
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", header)
        + chunk(b"IDAT", zlib.compress(render(size, scale), 9))
        + chunk(b"IEND", b"")
    )


def ico(sizes: list[int]) -> bytes:
    """An ICO whose entries are 32-bit PNG images."""
    images = [png(size) for size in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, image in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset)
        offset += len(image)
    return out + b"".join(images)


def svg(side: str) -> str:
    navy = "#%02x%02x%02x" % NAVY
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{side}" height="{side}" viewBox="0 0 32 32">'
        f'<rect width="32" height="32" fill="{navy}"/>'
        f'<circle cx="16" cy="16" r="9.5" fill="none" stroke="#ffffff" stroke-width="3"/>'
        f'<path d="M21.5 21.5L26 26" stroke="#ffffff" stroke-width="3.54"/>'
        "</svg>\n"
    )


# The hicolor theme's usual application icon sizes.
DESKTOP_SIZES = (16, 22, 24, 32, 48, 64, 128, 256, 512)
DESKTOP_ICON = "com.quillmark.app"


def main() -> None:
    checkout = Path(__file__).resolve().parents[2]
    hicolor = checkout / "config" / "desktop" / "icons" / "hicolor"
    for size in DESKTOP_SIZES:
        apps = hicolor / f"{size}x{size}" / "apps"
        apps.mkdir(parents=True, exist_ok=True)
        (apps / f"{DESKTOP_ICON}.png").write_bytes(png(size))
    (hicolor / "scalable" / "apps").mkdir(parents=True, exist_ok=True)
    (hicolor / "scalable" / "apps" / f"{DESKTOP_ICON}.svg").write_text(svg("1024"))

    public = checkout / "ui" / "public"
    favicons = public / "favicons"
    favicons.mkdir(parents=True, exist_ok=True)
    (public / "dark-bg-no-text.svg").write_text(svg("1365.3333"))
    (favicons / "favicon.svg").write_text(svg("1024"))
    (favicons / "favicon-96x96.png").write_bytes(png(96))
    (favicons / "apple-touch-icon.png").write_bytes(png(180))
    # Maskable icons keep the mark inside the central safe zone.
    (favicons / "web-app-manifest-192x192.png").write_bytes(png(192, scale=0.8))
    (favicons / "web-app-manifest-512x512.png").write_bytes(png(512, scale=0.8))
    (favicons / "favicon.ico").write_bytes(ico([48, 32, 16]))
    manifest = {
        "name": "MyWebSite",
        "short_name": "MySite",
        "icons": [
            {"src": f"web-app-manifest-{n}x{n}.png", "sizes": f"{n}x{n}", "type": "image/png",
             "purpose": "maskable"}
            for n in (192, 512)
        ],
        "theme_color": "#ffffff",
        "background_color": "#ffffff",
        "display": "standalone",
    }
    (favicons / "site.webmanifest").write_text(json.dumps(manifest, indent=2) + "\n")


if __name__ == "__main__":
    main()
