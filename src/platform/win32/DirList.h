#pragma once

// Reading a folder's entries through a handle to the folder. Windows only.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace zelvo::win {

// One entry as the folder lists it.
struct ListedEntry {
  std::wstring name;
  DWORD attributes = 0;  // reparse points that are not links shown as the entries they are
  uint64_t size = 0;     // 0 for folders
  FILETIME written{};
  uint64_t index = 0;  // the file index, where the file system gives one (0 otherwise)
};

// Hands out the entries of the open folder `folder` ("." and ".." left out), a batch of them
// per call into the system. The handle must stay open while the listing is used.
class FolderListing {
 public:
  explicit FolderListing(HANDLE folder);

  // The next entry; false at the end or on an error (Error() then tells which: 0 at the end).
  bool Next(ListedEntry& out);
  DWORD Error() const { return error_; }

 private:
  bool Fill();

  HANDLE folder_;
  std::vector<unsigned char> buf_;
  std::size_t offset_ = 0;  // where the next entry of the batch starts
  bool batchLeft_ = false;  // buf_ holds entries not handed out yet
  bool first_ = true;       // the next call into the system is the first
  bool done_ = false;
  DWORD error_ = 0;
};

// Reads every entry of the open folder at once. False on an error (its code in `error`).
bool ListAll(HANDLE folder, std::vector<ListedEntry>& out, DWORD& error);

}  // namespace zelvo::win
