/*
 * Helpers for POSIX tests that need mounts of their own. A child process first leaves the shared
 * mount namespace and makes "/" private, then runs the test body, so any bind mount or tmpfs it
 * makes is seen by no other process and disappears when the child ends. CanMakePrivateMounts does
 * one trial run with a trivial body. BindMount and MountTmpfs return "" on success, or a message
 * that ends in the strerror text.
 */
#ifndef _WIN32
#include "support/PrivateMounts.h"

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "support/Unprivileged.h"

namespace zelvo::test {
namespace {

bool EnterPrivateMounts() {
  // The order matters. unshare gives the process its own copy of the mount table, and the
  // recursive MS_PRIVATE then stops mount events from spreading back to the parent's namespace
  // through shared propagation.
  return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}  // namespace

bool CanMakePrivateMounts() {
  // The root check comes first and short-circuits, so a process that is not root never forks. Only
  // a run whose answer is exactly "ok" counts as success.
  return geteuid() == 0 && RunInChild(EnterPrivateMounts, [] { return std::string("ok"); }) == "ok";
}

std::string RunInPrivateMounts(const std::function<std::string()>& body) {
  return RunInChild(EnterPrivateMounts, body);
}

std::string BindMount(const std::string& from, const std::string& onto, bool readOnly) {
  if (mount(from.c_str(), onto.c_str(), nullptr, MS_BIND, nullptr) != 0)
    return "bind " + from + " on " + onto + ": " + std::strerror(errno);
  // The kernel ignores MS_RDONLY on the first bind, so a read-only bind needs this second remount
  // of the same mount point.
  if (readOnly && mount(nullptr, onto.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
    return "read-only " + onto + ": " + std::strerror(errno);
  return {};
}

std::string MountTmpfs(const std::string& onto) {
  // The tmpfs is capped at one megabyte, and "zelvo-test" is the source name it shows in the mount
  // table.
  if (mount("zelvo-test", onto.c_str(), "tmpfs", 0, "size=1m") != 0)
    return "tmpfs on " + onto + ": " + std::strerror(errno);
  return {};
}

}  // namespace zelvo::test
#endif
