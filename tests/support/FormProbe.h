#pragma once

// Read and write access to the main window's private state, for the GUI tests only.
#include "app/UnitMain.h"

namespace zelvo {

struct FormProbe {
  static std::string& ListedFolder(TFormMain& f) { return f.ListedFolder; }
  static uint8_t& LocalListing(TFormMain& f) { return f.LocalListing; }
  static QTreeWidgetItem*& ListedNode(TFormMain& f) { return f.ListedNode; }
  static std::string& CopyList(TFormMain& f) { return f.CopyList; }
  static bool& CopyIsCut(TFormMain& f) { return f.CopyIsCut; }
  static uint8_t& StopSearch(TFormMain& f) { return f.StopSearch; }
  static bool& Searching(TFormMain& f) { return f.Searching; }
};

}  // namespace zelvo
