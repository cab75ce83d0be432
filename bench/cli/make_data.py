#!/usr/bin/env python3
"""Makes the folders that scripts/bench times zelvo-cli and its peer tools on.

Usage: make_data.py ROOT [--quick] [--walks] [--big-mb N]

Under ROOT it makes:
  flat/    one folder of many small sparse files (folder listing)
  tree/    a deep tree of small sparse files with a few sparse multi-GiB files (large files)
  pics/    files with mixed leading bytes, a few of them large and sparse (picture types)
  small/   a tree of small files in many folders (paste and delete)
  big/     a few files of real (non-sparse) data (paste)
and pics.list, the list of pics/ files for `file -f`. With --walks only tree/ and pics/ (the
walks' comparisons).

The listing and large-file data only need sizes, so those files are sparse: no data blocks to
write, and none to free at the end (on a disk mounted with online discard, freeing the blocks of
a few hundred thousand files takes minutes).
"""

import os
import sys

# Leading bytes of the picture files, with some that are no picture at all.
SIGNATURES = [
    b"BM6\x00\x0c\x00\x00\x00\x00\x006\x00\x00\x00",
    b"\xff\xd8\xff\xe0\x00\x10JFIF\x00",
    b"GIF89a\x01\x00\x01\x00",
    b"\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR",
    b"II*\x00\x08\x00\x00\x00",
    b"MM\x00*\x00\x00\x00\x08",
    b"PK\x03\x04\x14\x00",
    b"%PDF-1.4\n",
    b"plain text, nothing more\n",
    b"\x00\x00\x00\x00",
    b"RIFF\x1a\x20\x00\x00WEBPVP8 ",
    b"\x00\x00\x00\x1cftypheic\x00\x00\x00\x00mif1heicmiaf",
    b"\x00\x00\x00\x1cftypavif\x00\x00\x00\x00avifmif1miaf",
    b"\xff\x0a\xfa\x7f",
    b"\x00\x00\x01\x00\x01\x00\x10\x10\x00\x00\x01\x00\x20\x00\x68\x04\x00\x00\x16\x00\x00\x00",
    b"8BPS\x00\x02\x00\x00\x00\x00\x00\x00\x00\x03",
    b"DDS \x7c\x00\x00\x00\x07\x10",
    b"qoif\x00\x00\x01\x00\x00\x00\x01\x00\x04\x00",
    b"RIFF\x24\x00\x00\x00WAVEfmt ",
]


def write_file(path, data):
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    try:
        if data:
            os.write(fd, data)
    finally:
        os.close(fd)


def sparse_file(path, head, size):
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
    try:
        if head:
            os.write(fd, head)
        os.ftruncate(fd, size)
    finally:
        os.close(fd)


def filler(i):
    # Small files of varied sizes, 0 to ~3 KB.
    return b"z" * ((i * 37) % 3000)


def make_flat(root, count):
    os.makedirs(root)
    for i in range(count):
        sparse_file(os.path.join(root, "f%06d.dat" % i), b"", i % 5000)
    for i in range(count // 1000):
        os.mkdir(os.path.join(root, "d%04d" % i))


def make_tree(root, tops, mids, leaves, files, big_sizes, sparse):
    """tops x mids x leaves folders, `files` small files in each leaf folder; sparse files (sizes
    without data blocks) where only the sizes are read."""
    n = 0
    for t in range(tops):
        for m in range(mids):
            for l in range(leaves):
                d = os.path.join(root, "t%02d" % t, "m%03d" % m, "l%d" % l)
                os.makedirs(d)
                for f in range(files):
                    name = os.path.join(d, "file%02d.txt" % f)
                    if sparse:
                        sparse_file(name, b"", n % 5000)
                    else:
                        write_file(name, filler(n)[: n % 97])
                    n += 1
    # Sparse files around the 1 GiB limit and beyond, spread over the tree.
    gib = 1 << 30
    edge = [("exact.bin", gib), ("just_under.bin", gib - 1), ("just_over.bin", gib + 1)]
    named = [("huge%d.iso" % i, s) for i, s in enumerate(big_sizes)] + (edge if big_sizes else [])
    for i, (name, size) in enumerate(named):
        d = os.path.join(root, "t%02d" % (i % tops), "m%03d" % ((i * 7) % mids), "l%d" % (i % leaves))
        sparse_file(os.path.join(d, name), b"head", size)
    return n + len(named)


def make_pics(root, count, sparse_count, sparse_size):
    os.makedirs(root)
    names = []
    for i in range(count):
        sig = SIGNATURES[i % len(SIGNATURES)]
        name = os.path.join(root, "p%05d" % i)
        if i < sparse_count:
            sparse_file(name, sig, sparse_size)
        else:
            write_file(name, sig + filler(i)[: 500 + (i % 1500)])
        names.append(name)
    return names


def make_big(root, count, size_mb):
    os.makedirs(root)
    block = os.urandom(16 << 20)
    size = size_mb << 20
    for i in range(count):
        fd = os.open(os.path.join(root, "disc%d.img" % i), os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        try:
            left = size
            # A different first block per file so that no two files are equal.
            os.write(fd, os.urandom(min(left, 1 << 20)))
            left -= min(left, 1 << 20)
            while left > 0:
                left -= os.write(fd, block[: min(left, len(block))])
        finally:
            os.close(fd)


def main():
    args = sys.argv[1:]
    if not args:
        sys.exit(__doc__)
    root = args[0]
    quick = "--quick" in args
    walks = "--walks" in args
    big_mb = 1024
    if "--big-mb" in args:
        big_mb = int(args[args.index("--big-mb") + 1])
    gib = 1 << 30
    if quick:
        make_tree(os.path.join(root, "tree"), 2, 100, 10, 10, [2 * gib, 5 * gib], True)
        pics = make_pics(os.path.join(root, "pics"), 2000, 4, 64 << 20)
        if not walks:
            make_flat(os.path.join(root, "flat"), 10000)
            make_tree(os.path.join(root, "small"), 2, 10, 10, 10, [], False)
            make_big(os.path.join(root, "big"), 2, big_mb)
    else:
        make_tree(os.path.join(root, "tree"), 20, 100, 10, 10, [2 * gib, 3 * gib, 5 * gib, 8 * gib], True)
        pics = make_pics(os.path.join(root, "pics"), 10000, 20, 256 << 20)
        if not walks:
            make_flat(os.path.join(root, "flat"), 100000)
            make_tree(os.path.join(root, "small"), 20, 10, 10, 10, [], False)
            make_big(os.path.join(root, "big"), 3, big_mb)
    with open(os.path.join(root, "pics.list"), "w") as out:
        out.write("\n".join(pics) + "\n")


if __name__ == "__main__":
    main()
