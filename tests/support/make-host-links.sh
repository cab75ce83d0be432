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
