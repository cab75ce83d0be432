#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The running processes, as far as a program that must not disturb another one needs to know.
namespace zelvo {

struct ProcessInfo {
  uint64_t pid = 0;
  // The program file's full path where the system tells it, else its file name.
  std::string executable;
};

// The processes of the current user whose program file can be told (POSIX: every /proc entry
// owned by the user, named by its exe link; Windows: the process list of the session).
std::vector<ProcessInfo> UserProcesses();

// True while a process with this id exists (also one of another user).
bool ProcessAlive(uint64_t pid);

// True when another program holds the file open without sharing it, as a running browser holds
// its lock file on Windows. POSIX has no such lock: false.
bool FileHeldOpen(const std::string& path);

}  // namespace zelvo
