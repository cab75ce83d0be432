#pragma once

#include <string>
#include <vector>

#include "platform/Fs.h"

// The one policy for "may this be deleted, trashed or emptied, and if not, why". Places are
// compared by identity (device and inode; volume serial and file index), of the entry and of
// every folder on its way up, never by the text of a path, so that bind mounts, links, "..",
// letter case and short names cannot step around a rule. It is asked before anything is touched,
// so that one refused item gets its reason while the other items of the same request still go.
// The delete walks, trash, the cache emptying, zelvo-cli and the window all ask it.
namespace zelvo {

// The places that deleting and emptying never destroy, as paths (turned into identities when
// asked).
struct ProtectedPlaces {
  std::vector<std::string> homes;     // every account's home folder, $HOME included
  std::vector<std::string> standard;  // the user's Desktop, Documents, Downloads, ...
  // The system's own folders: they and everything inside them on their file system.
  std::vector<std::string> system;
  std::vector<std::string> systemFree;  // folders inside those that are the users' (/usr/local)
  // Protected themselves with every folder above them: /opt, /srv, /var, Program Files,
  // ProgramData, the program's own folder.
  std::vector<std::string> kept;
  // For emptying only: a typed folder must lie inside the current user's home, and never be a
  // folder of secrets or settings (or of a browser's profile) or a folder above one.
  std::string currentHome;
  std::vector<std::string> settings;

  // The places of this computer and user; `programFolder` is the program's own folder.
  static ProtectedPlaces OfThisSystem(const std::string& programFolder);
};

enum class Undeletable {
  None,            // may be deleted (or emptied)
  DotName,         // the last part of the path is "." or ".." (also "lnk/." and a bare ".")
  FileSystemRoot,  // the root of a file system, or the folder another file system is mounted on
  Home,            // an account's home folder or a folder above one
  StandardFolder,  // a standard folder of the user (emptying: also a folder above one)
  SystemFolder,    // a folder of the system, or an entry inside one on the same file system
  KeptFolder,      // /opt, /srv, /var, Program Files, ProgramData, the program's folder, or above
  SettingsFolder,  // emptying: a folder of secrets, settings or a browser's profile, or above one
  OutsideHome,     // emptying: a folder typed by the user that is not inside the user's home
  NoHome,          // emptying: the user's home folder is unknown or not an absolute path
  NotAFolder,      // emptying: not a folder (a file, a link, a device)
  Unknown,         // where the entry lies could not be found out
};

// Why the entry at `path` may not be deleted or trashed, or Undeletable::None (also when there is
// no such entry). A path whose last part is a link is never refused for where the link points:
// deleting it removes only the link (it is refused for where it lies).
Undeletable WhyNotDeletable(const std::string& path);
Undeletable WhyNotDeletable(const std::string& path, const ProtectedPlaces& places);

// As WhyNotDeletable(path), for the folder at `path` that the caller already holds open, whose
// identity is `held`: the answer is about that very folder, found by climbing from it, or
// Undeletable::Unknown when the path no longer leads to it (swapped meanwhile). A walk asks this
// after opening its top folder, so that a swap between the first answer and the open cannot make
// it act elsewhere.
Undeletable WhyNotDeletableHeld(const std::string& path, const fs::FileId& held);

// Where a folder to be emptied comes from.
enum class EmptyOrigin {
  Found,  // found by the program itself: the registry lookups, the browsers' own files
  Typed,  // named by the user
};

// Why the folder `path` may not be emptied, or Undeletable::None: what may not be deleted, a
// standard folder or a folder above one, a folder of settings or above one, and for a typed
// folder anything that does not lie inside the current user's home.
Undeletable WhyNotEmptiable(const std::string& path, EmptyOrigin origin, const ProtectedPlaces& places);

// The reasons shown to the user ("" for None), for deleting and for emptying.
std::string UndeletableText(Undeletable why);
std::string UnemptiableText(Undeletable why);

}  // namespace zelvo
