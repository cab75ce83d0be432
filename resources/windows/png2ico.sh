#!/bin/sh
# png2ico.sh OUT.ico IN.png...: writes a Windows icon file holding the PNG pictures as they are
# (Windows Vista and later read PNG-compressed icon images of every size). The pictures are square;
# each one's size comes from its own header, 256 pixels being written as 0 as the format has it.
set -eu
out=$1
shift

# One little-endian number of `bytes` bytes.
le() {
  n=$1 bytes=$2 text=""
  while [ "$bytes" -gt 0 ]; do
    text="$text$(printf '\\%03o' $((n % 256)))"
    n=$((n / 256))
    bytes=$((bytes - 1))
  done
  printf "$text"
}

# The width of a square PNG picture of at most 256 pixels, from its IHDR chunk (big-endian
# width and height at byte 16, after the signature).
png_size() {
  [ "$(od -An -tx1 -N8 "$1" | tr -d ' \n')" = 89504e470d0a1a0a ] || { echo "$1: not a PNG picture" >&2; return 1; }
  set -- "$1" $(od -An -tu1 -j16 -N8 "$1")
  width=$(($2 * 16777216 + $3 * 65536 + $4 * 256 + $5))
  height=$(($6 * 16777216 + $7 * 65536 + $8 * 256 + $9))
  if [ "$width" -ne "$height" ] || [ "$width" -lt 1 ] || [ "$width" -gt 256 ]; then
    echo "$1: an icon picture is square and at most 256 pixels ($width x $height)" >&2
    return 1
  fi
  echo "$width"
}

tmp="$out.part"
trap 'rm -f "$tmp"' EXIT
{
  le 0 2  # reserved
  le 1 2  # an icon (not a cursor)
  le $# 2
  offset=$((6 + 16 * $#))
  for png in "$@"; do
    width=$(png_size "$png")
    size=$(wc -c <"$png")
    le $((width % 256)) 1
    le $((width % 256)) 1
    le 0 1   # colours in a palette: none
    le 0 1   # reserved
    le 1 2   # colour planes
    le 32 2  # bits per pixel
    le "$size" 4
    le "$offset" 4
    offset=$((offset + size))
  done
  cat "$@"
} >"$tmp"
mv "$tmp" "$out"
