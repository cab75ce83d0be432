#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Fs.h"

// Where an entry lies, by identity: the entry and every folder above it up to the root, found by
// climbing from the entry's own handle (POSIX: "..", relative to the folder held open; Windows:
// the normalized final path of the open handle), so that links, "..", bind mounts, letter case
// and short names all lead to the same identities as the plain path would.
namespace zelvo::fs {

enum class PlaceKind { File, Folder, Link, Other };

struct PlaceStep {
  FileId id;              // id.volume tells the file system (device / volume serial)
  bool mountTop = false;  // the top folder of a mount (a bind mount included) or of a volume
};

struct PlaceWay {
  PlaceKind kind = PlaceKind::Other;  // what the entry itself is (a final link is not followed)
  // steps[0] is the entry itself, then its folder, that folder's folder, ... up to the root. A
  // mount that shows a folder from inside another file system (a bind mount of a sub-folder)
  // continues with that folder's own way up where it is reachable, so that the folders above
  // the bound one are on the way too.
  std::vector<PlaceStep> steps;
};

// The way up from the entry at `path`. Links on the way are followed; a final link only with
// `followFinalLink`. False when there is no such entry or its way cannot be found (LastError()
// tells why).
bool FindPlaceWay(const std::string& path, PlaceWay& out, bool followFinalLink = false);

}  // namespace zelvo::fs
