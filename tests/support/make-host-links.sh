#!/bin/sh
# Lays out the folders with symbolic links that the link tests use, under the folder $1 (emptied
# first). Run natively by the tests themselves, and on the host side before the Windows tests
# under Wine, which shows these links as reparse points but cannot make them itself.
set -eu
d=$1
rm -rf "$d"
mkdir -p "$d"

# Links of every kind beside their targets.
mkdir -p "$d/platform/target"
printf 'kept' > "$d/platform/target/keep.txt"
ln -s target "$d/platform/dirlink"
ln -s target/keep.txt "$d/platform/filelink"
ln -s missing "$d/platform/dangling"
mkdir -p "$d/platform/emptytarget"
ln -s emptytarget "$d/platform/emptylink"

# A cache folder holding links to a folder and a file outside it.
mkdir -p "$d/cache-link/cache/sub/deeper" "$d/cache-link/outside/inner"
printf 'cache' > "$d/cache-link/cache/sub/deeper/a.txt"
printf 'outside' > "$d/cache-link/outside/keep.txt"
printf 'outside' > "$d/cache-link/outside/inner/keep2.txt"
ln -s ../outside "$d/cache-link/cache/outlink"
ln -s ../outside/keep.txt "$d/cache-link/cache/outfile"

# A cache path that is itself a link to a real folder.
mkdir -p "$d/cache-is-link/real"
printf 'real' > "$d/cache-is-link/real/a.txt"
ln -s real "$d/cache-is-link/cachelink"

# A tree to delete that holds links to a folder and to a file outside it.
mkdir -p "$d/delete-inside/tree/sub" "$d/delete-inside/outside/inner"
printf 'a' > "$d/delete-inside/tree/a.txt"
printf 'b' > "$d/delete-inside/tree/sub/b.txt"
printf 'keep' > "$d/delete-inside/outside/keep.txt"
printf 'keep2' > "$d/delete-inside/outside/inner/keep2.txt"
ln -s ../outside "$d/delete-inside/tree/outlink"
ln -s ../../outside/keep.txt "$d/delete-inside/tree/sub/outfile"

# A selected folder row that is itself a link to a folder.
mkdir -p "$d/delete-selected/real"
printf 'real' > "$d/delete-selected/real/a.txt"
ln -s real "$d/delete-selected/linkdir"

# A tree to paste that holds a link to a folder outside it.
mkdir -p "$d/copy-inside/src/sub" "$d/copy-inside/outside" "$d/copy-inside/into"
printf 'f' > "$d/copy-inside/src/f.txt"
printf 'g' > "$d/copy-inside/src/sub/g.txt"
printf 'keep' > "$d/copy-inside/outside/keep.txt"
ln -s ../outside "$d/copy-inside/src/outlink"

# A paste target reached through a link that leads into the source.
mkdir -p "$d/paste-through/src/inner"
printf 'x' > "$d/paste-through/src/x.txt"
ln -s src/inner "$d/paste-through/viainner"

# Trees for the Windows walks under Wine, each holding a link to a folder and one to a file
# outside it: one tree to delete, one to paste and search, one to empty.
for walk in walk-delete walk-copy walk-empty; do
  mkdir -p "$d/$walk/tree/sub" "$d/$walk/outside/inner" "$d/$walk/into"
  printf 'a' > "$d/$walk/tree/a.txt"
  printf 'b' > "$d/$walk/tree/sub/b.txt"
  printf 'keep' > "$d/$walk/outside/keep.txt"
  printf 'inner' > "$d/$walk/outside/inner/deep.txt"
  ln -s ../outside "$d/$walk/tree/dirlink"
  ln -s ../../outside/keep.txt "$d/$walk/tree/sub/filelink"
done
