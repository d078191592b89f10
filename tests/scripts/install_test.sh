#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the program (finding its vector extension in
# the prefix, not in the checkout), the desktop entry that names it, accepted by
# desktop-file-validate, and the icon in each hicolor size.
#   install_test.sh BUILD_DIR
set -uo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1 || { cat "$prefix.log"; rm -f "$prefix.log"; exit 1; }
rm -f "$prefix.log"

program=$prefix/bin/quillmark
[ -x "$program" ] || fail "no program at bin/quillmark"
extension=$(ldd "$program" | sed -n 's/^\s*vec0\.so => \(\S*\).*/\1/p')
[ "$(realpath "$extension" 2>/dev/null)" = "$prefix/lib/quillmark/vec0.so" ] ||
  fail "the installed program loads vec0.so from '$extension'"

entry=$prefix/share/applications/com.quillmark.app.desktop
if [ -f "$entry" ]; then
  value() { sed -n "s/^$1=//p" "$entry"; }
  [ "$(value Exec)" = "$program %u" ] || fail "Exec is '$(value Exec)'"
  [ "$(value Icon)" = com.quillmark.app ] || fail "Icon is '$(value Icon)'"
  [ "$(value Categories)" = "Development;" ] || fail "Categories is '$(value Categories)'"
  [ "$(value MimeType)" = "x-scheme-handler/quillmark;" ] || fail "MimeType is '$(value MimeType)'"
  # The class GTK gives the window, after the program: ("quillmark", "Quillmark"), which
  # e2e_desktop_entry checks against the real window.
  [ "$(value StartupWMClass)" = Quillmark ] || fail "StartupWMClass is '$(value StartupWMClass)'"
  if command -v desktop-file-validate >/dev/null; then
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
    [ -z "$report" ] || fail "desktop-file-validate: $report"
  else
    fail "desktop-file-validate is missing (desktop-file-utils): run scripts/setup.sh"
  fi
else
  fail "no desktop entry at share/applications/com.quillmark.app.desktop"
fi

# PNG width and height are the IHDR chunk's first two 32-bit words, at bytes 16 to 23.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }
for size in 16 22 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/com.quillmark.app.png
  if [ -f "$icon" ]; then
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
  else
    fail "no ${size}x${size} icon"
  fi
done
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/com.quillmark.app.svg" 2>/dev/null ||
  fail "no scalable icon"

exit "$failed"
