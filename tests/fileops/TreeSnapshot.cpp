/*
 * Walks a folder tree recursively and turns each entry into one line: a link with its target, a
 * folder followed by its contents, and anything else as a file with its contents. The lines are
 * then sorted, so two trees compare equal whatever order the file system lists them in.
 * EntriesInOrder lists a single folder and keeps the file system's order.
 */
#include "TreeSnapshot.h"

#include <algorithm>

#include "platform/Fs.h"
#include "support/TempDir.h"

namespace zelvo::test {
namespace {

void Walk(const std::string& folder, const std::string& relative, std::vector<std::string>& out) {
  fs::DirReader reader(folder);
  while (reader.Next()) {
    const std::string path = fs::JoinPath(folder, reader.Name());
    // The root is passed with an empty relative, so its entries have no leading "/": "sub", then
    // "sub/b.txt".
    const std::string name = relative.empty() ? reader.Name() : relative + "/" + reader.Name();
    switch (reader.Type()) {
      case fs::EntryType::Link: {
        std::string target;
        fs::ReadLink(path, target);
        out.push_back("l " + name + " -> " + target);
        break;
      }
      case fs::EntryType::Directory:
        out.push_back("d " + name + "/");
        // Only the Directory case recurses, so a link to a folder is recorded but never entered.
        Walk(path, name, out);
        break;
      default:
        out.push_back("f " + name + " = " + ReadFile(path));
        break;
    }
  }
}

}  // namespace

std::vector<std::string> SnapshotTree(const std::string& root) {
  std::vector<std::string> out;
  Walk(root, "", out);
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> EntriesInOrder(const std::string& folder) {
  std::vector<std::string> names;
  fs::DirReader reader(folder);
  while (reader.Next()) names.push_back(reader.Name());
  return names;
}

}  // namespace zelvo::test
