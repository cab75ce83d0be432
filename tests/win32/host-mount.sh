#!/bin/sh
# Run on the host side around the Windows tests under Wine: "up DIR" lays out DIR/tree with a
# small file system of its own mounted at DIR/tree/mnt (as root only; otherwise nothing is
# mounted and the test skips); "down DIR" unmounts it and removes DIR.
set -u
d=$2
case $1 in
  up)
    mountpoint -q "$d/tree/mnt" 2>/dev/null && umount -l "$d/tree/mnt"
    rm -rf "$d"
    mkdir -p "$d/tree/mnt" "$d/tree/own"
    printf 'own' > "$d/tree/own/a.txt"
    mount -t tmpfs -o size=1m tmpfs "$d/tree/mnt" 2>/dev/null || exit 0
    mkdir -p "$d/tree/mnt/inner"
    printf 'kept' > "$d/tree/mnt/keep.txt"
    printf 'kept too' > "$d/tree/mnt/inner/keep2.txt"
    ;;
  down)
    # Wine's server may hold the folder open for a few seconds after the test ends.
    for try in 1 2 3 4 5 6 7 8 9 10; do
      mountpoint -q "$d/tree/mnt" 2>/dev/null || break
      umount "$d/tree/mnt" 2>/dev/null || sleep 1
    done
    mountpoint -q "$d/tree/mnt" 2>/dev/null && umount -l "$d/tree/mnt"
    rm -rf "$d"
    ;;
esac
exit 0
