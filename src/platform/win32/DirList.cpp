/*
 * Lists a folder's entries through its open handle. Fill asks the system for one 64 KiB batch of
 * records into buf_, restarting the listing on the first call. Next walks the records in that
 * buffer by their next-entry offsets, skips "." and "..", and calls Fill again once the batch is
 * used up. Fill records the end or the error in done_ and error_, and ListAll drains a whole
 * listing into a vector and reports that error.
 */
#include "platform/win32/DirList.h"

#include <cstddef>
#include <cstring>

#include "platform/win32/ReparseTags.h"

namespace zelvo::win {
namespace {

constexpr std::size_t kBatchBytes = 64 * 1024;

}  // namespace

FolderListing::FolderListing(HANDLE folder) : folder_(folder), buf_(kBatchBytes) {}

bool FolderListing::Fill() {
  // The restart class makes the first batch begin at the folder's first entry, whatever was read
  // through the handle before; later calls go on from where the system stopped.
  const FILE_INFO_BY_HANDLE_CLASS what = first_ ? FileIdBothDirectoryRestartInfo : FileIdBothDirectoryInfo;
  if (!GetFileInformationByHandleEx(folder_, what, buf_.data(), static_cast<DWORD>(buf_.size()))) {
    const DWORD error = GetLastError();
    // The end; an empty drive root has not even "." and "..", which the system tells as "no
    // such file" at the first call.
    const bool end = error == ERROR_NO_MORE_FILES || (first_ && error == ERROR_FILE_NOT_FOUND);
    // A clean end leaves the error at 0, which is how Error() tells the end from a failure.
    error_ = end ? 0 : error;
    done_ = true;
    return false;
  }
  first_ = false;
  offset_ = 0;
  batchLeft_ = true;
  return true;
}

bool FolderListing::Next(ListedEntry& out) {
  for (;;) {
    if (!batchLeft_ && (done_ || !Fill())) return false;
    FILE_ID_BOTH_DIR_INFO e;
    // Only the fixed head of the record is copied out, because the name runs on past the struct's
    // one-character array.
    std::memcpy(&e, buf_.data() + offset_, offsetof(FILE_ID_BOTH_DIR_INFO, FileName));
    const auto* name =
        reinterpret_cast<const wchar_t*>(buf_.data() + offset_ + offsetof(FILE_ID_BOTH_DIR_INFO, FileName));
    const std::size_t length = e.FileNameLength / sizeof(wchar_t);
    // A next-entry offset of 0 marks the batch's last record; the next call then refills the
    // buffer.
    if (e.NextEntryOffset == 0)
      batchLeft_ = false;
    else
      offset_ += e.NextEntryOffset;
    if ((length == 1 && name[0] == L'.') || (length == 2 && name[0] == L'.' && name[1] == L'.')) continue;
    out.name.assign(name, length);
    // For a reparse point the listing carries its tag where extended attributes' size would be.
    out.attributes = ClassifiedAttributes(e.FileAttributes,
                                          (e.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? e.EaSize : 0);
    out.size = (out.attributes & FILE_ATTRIBUTE_DIRECTORY) ? 0 : static_cast<uint64_t>(e.EndOfFile.QuadPart);
    out.written.dwLowDateTime = e.LastWriteTime.LowPart;
    out.written.dwHighDateTime = static_cast<DWORD>(e.LastWriteTime.HighPart);
    out.index = static_cast<uint64_t>(e.FileId.QuadPart);
    return true;
  }
}

bool ListAll(HANDLE folder, std::vector<ListedEntry>& out, DWORD& error) {
  FolderListing listing(folder);
  ListedEntry entry;
  while (listing.Next(entry)) out.push_back(entry);
  error = listing.Error();
  return error == 0;
}

}  // namespace zelvo::win
