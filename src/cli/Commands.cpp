/*
 * Holds the table of sub-commands that the command line dispatches by name. Each entry pairs four
 * things: the name matched against the first argument, the usage line and help text printed by the
 * usage screens, and the function that receives the remaining words. The vector is a
 * function-local static, built once and kept for the program's life, so the returned reference
 * stays valid. The order here is the order in which the program's usage lists the commands.
 */
#include "cli/Commands.h"

namespace zelvo::cli {

// The static is initialised on the first call, and C++ makes that initialisation happen once even
// if several threads call at the same time.
const std::vector<Command>& AllCommands() {
  // Names must differ: RunCommand takes the first entry whose name equals the first argument, so a
  // second entry with the same name could never run. The usage and help strings are printed as
  // they are, written as adjacent literals that join into one string. The browser names in the
  // empty-cache help are typed here by hand and are not read from IsKnownBrowser.
  static const std::vector<Command> commands = {
      {"scan", "scan FOLDER [--json]",
       "Lists the folder's entries as scan lines: sub-folders first, then files, with time and size.",
       RunScan},
      {"large",
       "large FOLDER --min-mb N [--ext .EXT] [--exclude PATTERN]... [--one-file-system] [--table | --json] "
       "[--summary] | ... --csv",
       "Finds every file under FOLDER, at any depth, of at least N megabytes; one line per file in walk "
       "order. --exclude leaves out every file and folder whose name matches PATTERN (* any run of "
       "characters, ? one character; without regard to case on Windows; may be given more than once): "
       "such a folder is not entered at all. --one-file-system does not enter folders of other mounted "
       "file systems. --summary gives the files, bytes and share of each extension instead, largest "
       "first; --csv writes every file as CSV (name, size in bytes, local time to the second, full path; "
       "RFC 4180 quoting, CR LF line ends).",
       RunLarge},
      {"types", "types FOLDER [--json] [--classic] [--summary]",
       "Tells every file of the folder its real type from its first bytes, as the picture tab does; "
       "--classic knows only the ten classic signatures, --summary prints the number of files per type.",
       RunTypes},
      {"repair", "repair FOLDER [--dry-run] [--json] [--classic]",
       "Appends the detected type to the names of the folder's files that lack a fitting extension.",
       RunRepair},
      {"copy", "copy SOURCE... --into FOLDER",
       "Pastes files and folders into FOLDER as the file manager does: a taken name gets a 复件(N) prefix, "
       "links inside a folder are copied as links (a SOURCE that is a link to a folder is copied as that "
       "folder, as in the window), a folder is never copied into itself.",
       RunCopy},
      {"move", "move SOURCE... --into FOLDER",
       "Moves files and folders into FOLDER as the file manager's cut and paste does: a rename on the same "
       "file system, otherwise a copy after whose completion the source is removed; a link is moved as the "
       "link; a taken name is never replaced, a folder never goes into itself.",
       RunMove},
      {"delete", "delete PATH...",
       "Deletes files and folders with everything in them, as the file manager does; a link loses only "
       "itself.",
       RunDelete},
      {"trash", "trash PATH...",
       "Moves files and folders to the trash (the freedesktop.org trash of their file system; the Recycle "
       "Bin on Windows), from where they can be restored; a link goes as the link. Refuses what delete "
       "refuses; where no trash can take a path it says so and leaves it: 'delete' removes it for good.",
       RunTrash},
      {"caches", "caches [--json]",
       "Shows the Internet Explorer and Chrome cache folders of the current user from the registry, then "
       "every cache folder of Chrome, Chromium, Edge, Brave, Vivaldi, Opera and Firefox found, each with "
       "its browser, profile, kind, files, size and whether the browser is running.",
       RunCaches},
      {"empty-cache", "empty-cache FOLDER | empty-cache --browser NAME [--profile P]",
       "Deletes everything inside a cache folder, keeping the folder; refuses a text that is not a real "
       "folder, or that is a root, the home folder, a standard or system folder, the program's folder, or "
       "lies above one of them. With --browser (chrome, chrome-beta, chrome-unstable, chromium, edge, "
       "brave, vivaldi, opera, firefox) empties every cache folder of that browser (and profile), and "
       "refuses while the browser is running.",
       RunEmptyCache},
  };
  // Every caller gets the same vector, so a change to this table changes both dispatch and help at
  // once.
  return commands;
}

}  // namespace zelvo::cli
