#include "cache/FolderTally.h"

#include <vector>

#include "platform/Fs.h"

namespace zelvo {

FolderTally TallyFolder(const std::string& folder, Progress* progress) {
  FolderTally tally;
  std::vector<std::string> pending{folder};
  while (!pending.empty()) {
    if (progress && progress->StopRequested()) {
      tally.complete = false;
      return tally;
    }
    const std::string dir = std::move(pending.back());
    pending.pop_back();
    std::vector<std::string> subfolders;
    {
      fs::DirReader reader(dir);
      if (!reader.IsOpen()) {
        tally.complete = false;
        continue;
      }
      while (reader.Next()) {
        if (progress && progress->StopRequested()) {
          tally.complete = false;
          return tally;
        }
        fs::EntryInfo info;
        const std::string path = fs::JoinPath(dir, reader.Name());
        if (!reader.Stat(info, false)) {
          tally.complete = false;
          continue;
        }
        if (info.IsDirectory() && !info.IsLink()) {
          subfolders.push_back(path);
          continue;
        }
        ++tally.files;
        if (!info.IsLink()) tally.bytes += info.size;
        if (progress) {
          progress->Item(path);
          if (!info.IsLink()) progress->Bytes(info.size);
        }
      }
      if (reader.ErrorCode() != 0) tally.complete = false;
    }
    for (std::string& sub : subfolders) pending.push_back(std::move(sub));
  }
  return tally;
}

}  // namespace zelvo
