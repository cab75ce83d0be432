#pragma once

// Opening a file for reading only when it is a file on a volume: never a device (a serial port,
// a console, a disk, a pipe), whatever its name. Windows only.
#include <windows.h>

#include <string>

namespace zelvo::win {

// Opens the file at `path` for reading (others may read, write and delete it meanwhile) and gives
// its handle, or INVALID_HANDLE_VALUE with the thread's last error set: kErrorNotRegular for a
// path in the device namespace ("\\.\COM1", "\\?\GLOBALROOT\...") or anything that the system
// does not call a disk file once open (a pipe, a console), kErrorIsFolder for a folder, and with
// `followLinks` false kErrorIsLink for a link or junction. Plain names such as "nul.txt", "CON"
// or "COM1" inside a folder are taken as the files of those names (see ExactPath), never as
// devices.
HANDLE OpenRegularFile(const std::string& path, bool followLinks);

}  // namespace zelvo::win
