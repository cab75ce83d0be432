#include "cli/Commands.h"

namespace zelvo::cli {

const std::vector<Command>& AllCommands() {
  static const std::vector<Command> commands = {
      {"scan", "scan FOLDER [--json]",
       "Lists the folder's entries as scan lines: sub-folders first, then files, with time and size.",
       RunScan},
      {"large", "large FOLDER --min-mb N [--ext .EXT] [--table | --json]",
       "Finds every file under FOLDER, at any depth, of at least N megabytes; one line per file in walk "
       "order.",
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
  return commands;
}

}  // namespace zelvo::cli
