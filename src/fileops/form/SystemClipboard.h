#pragma once

#include <optional>
#include <string>
#include <vector>

class QMimeData;

// Files on the system clipboard, in the formats desktop file managers and Explorer exchange:
// text/uri-list (CF_HDROP on Windows), x-special/gnome-copied-files and KDE's
// application/x-kde-cutselection, and Explorer's "Preferred DropEffect" for a cut.
namespace zelvo {

// The clipboard data for `entries` (absolute paths; a folder may end in the separator). `cut`
// marks them to be moved by whoever pastes them. The data also carries this program's own mark,
// so that a paste here goes by the program's own copy list (see ClipboardFiles::ours).
QMimeData* FilesMimeData(const std::vector<std::string>& entries, bool cut);

struct ClipboardFiles {
  // The local files, as copy-list entries: a folder (a link to one included) ends in the separator.
  std::vector<std::string> entries;
  bool cut = false;   // the program that put them there asks for a move
  bool ours = false;  // put there by this very program (its copy list holds the same)
};

// The files on `data`, or nothing when it holds no local file.
std::optional<ClipboardFiles> ReadClipboardFiles(const QMimeData* data);

}  // namespace zelvo
