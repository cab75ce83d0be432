#pragma once

#include <string>
#include <vector>

#include "cache/BrowserCaches.h"
#include "platform/Processes.h"

// Whether a browser is using its caches: a cache of a running browser is never emptied.
namespace zelvo {

// The browser whose program file this is ("" for none): the file name tells the browser
// ("chrome", "msedge.exe", "firefox-bin", ...) and, for the Chromium family's common name
// "chrome", the folder tells which one.
std::string BrowserOfProgram(const std::string& executable);

// Why `cache` may not be emptied now, or "": a live process of its browser among `processes`
// (of the current user), or the browser's lock in one of the cache's lock folders naming a live
// process (the Chromium family's SingletonLock link "host-pid", Firefox's lock link "address:+pid"
// or its ".parentlock" under a record lock; on Windows the lock file held open). A lock whose
// process is gone does not count.
std::string WhyInUse(const BrowserCache& cache, const std::vector<ProcessInfo>& processes);

}  // namespace zelvo
