#!/usr/bin/env python3
"""Fails when a source file includes a folder of a higher layer (docs/architecture.md).

Layers, lowest first; a file may include its own folder, any folder of its own layer and
any folder below it, never one above. Within the shell, the GTK platform sits above the
rest of the shell.
"""
import pathlib
import re
import sys

LAYERS = [
    ["common"],
    ["shell"],
    ["shell/platform/gtk"],
    ["dispatch", "db", "app_state", "contracts", "llm_clients"],
    ["commands", "auth"],
    ["lib"],
    ["main.cpp"],
]
RANK = {folder: rank for rank, folders in enumerate(LAYERS) for folder in folders}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def area(path: str):
    """The layer folder a path under src/ belongs to (longest match), or None."""
    best = None
    for folder in RANK:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def main() -> int:
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    upward = []
    for file in sorted(src.rglob("*")):
        if file.suffix not in {".h", ".cpp"}:
            continue
        relative = file.relative_to(src).as_posix()
        own = area(relative)
        if own is None:
            continue
        for number, line in enumerate(file.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = area(match.group(1))
            if target is None or target == own:
                continue
            if RANK[target] > RANK[own]:
                upward.append(f"{relative}:{number}: {own} includes {match.group(1)} ({target} is above it)")
    for line in upward:
        print(line)
    if upward:
        print(f"{len(upward)} upward include(s)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
