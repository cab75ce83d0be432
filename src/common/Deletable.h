#pragma once

#include <string>

// Places that are never deleted or emptied, whatever a request names: checked before anything is
// touched, so that one bad item is refused with its reason while the other items of the same
// request still go. The delete walks, the cache emptying, zelvo-cli and the window all use it.
namespace zelvo {

enum class Undeletable {
  None,            // may be deleted
  DotName,         // the last part of the path is "." or ".." (also "lnk/." and a bare ".")
  FileSystemRoot,  // the root of a file system, or the folder another file system is mounted on
  Home,            // the user's home folder ($HOME or the account's) or a folder above it
};

// Why the entry at `path` may not be deleted, or Undeletable::None. A path whose last part is a
// link is never refused for where the link points: deleting it removes only the link.
Undeletable WhyNotDeletable(const std::string& path);

// The reason shown to the user ("" for None).
std::string UndeletableText(Undeletable why);

}  // namespace zelvo
