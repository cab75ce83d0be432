#pragma once

// Opening a file for reading only when it is a regular file, without ever opening a FIFO, a
// socket or a device, also not through a link. POSIX only.
namespace zelvo::fs::posix {

enum class LinkRule {
  Follow,  // a link is followed to what it points at (which must be a regular file)
  Refuse,  // a link itself is refused with ELOOP
};

// Opens the regular file at `path` for reading and gives its descriptor (close-on-exec, blocking
// reads), or -1 with errno set: EISDIR for a folder, ELOOP for a link refused by `links`,
// kErrorNotRegular (EINVAL) for a FIFO, socket or device, ESTALE when the name came to mean
// another file while it was being opened, or the system's reason.
// The entry is first looked at through an O_PATH descriptor, which opens nothing (no device is
// woken, no FIFO waited for); only a regular file is then opened for reading, through that same
// descriptor (/proc/self/fd), so that a name swapped in the meantime plays no part.
int OpenRegularFile(const char* path, LinkRule links);

}  // namespace zelvo::fs::posix
