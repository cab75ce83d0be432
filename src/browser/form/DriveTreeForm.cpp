// The drive tree of the file-manager tab: probing the drives and building the drive nodes under
// "我的电脑" together with the drive rows of the folder list.
#include <QSignalBlocker>
#include <QTableView>
#include <QTreeWidget>

#include "app/QtGlue.h"
#include "app/RowModel.h"
#include "app/TreeNodes.h"
#include "app/UnitMain.h"
#include "browser/DriveList.h"

namespace zelvo {

bool TFormMain::DiskInDrive(const std::string& drive) {
  if (drive.empty()) return false;
  // A drive letter ("d" or "D:"): lower case becomes upper case; anything but A..Z is no drive.
  if (drive.size() == 1 || (drive.size() == 2 && drive[1] == ':')) {
    char letter = drive[0];
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return false;
    return services_.volumes.DiskInDrive(std::string(1, letter) + ':');
  }
  // A mount point.
  return services_.volumes.DiskInDrive(drive);
}

void TFormMain::GetDrivernum(std::vector<std::string>& entries) {
  std::vector<std::string> found = DriveEntries(services_.volumes);
  entries.insert(entries.end(), found.begin(), found.end());
}

void TFormMain::GetComputer() {
  // Redrawing resumes when these go out of scope, also when a step below throws.
  UpdatesSuspended treeSuspended(TreeView1);
  UpdatesSuspended listSuspended(ListView1);

  std::vector<std::string> entries;
  GetDrivernum(entries);

  QTreeWidgetItem* computer = TreeView1->topLevelItem(0);
  {
    // Deleting the old drive subtrees must not start a listing of whatever node Qt would make
    // current in place of a deleted one.
    const QSignalBlocker blocker(TreeView1);
    tree::DeleteChildren(computer);
  }
  ListedNode = nullptr;
  ListView1Rows->Clear();

  std::vector<Row> rows;
  rows.reserve(entries.size());
  for (const std::string& entry : entries) {
    if (entry.size() < 2) continue;
    const QString name = QString::fromStdString(entry.substr(0, entry.size() - 1));
    const int digit = entry.back() - '0';
    QTreeWidgetItem* drive = tree::AddNode(computer, name, digit, digit);
    tree::AddNode(drive, QStringLiteral("Loading..."), tree::kPlaceholderImage, tree::kPlaceholderImage);
    Row row;
    row.caption = name;
    row.subItems = QStringList{QStringLiteral(" ")};
    row.imageIndex = digit - 1;
    row.listedName = name;
    rows.push_back(std::move(row));
  }
  ListView1Rows->Reset(std::move(rows));
}

}  // namespace zelvo
