#pragma once

// The folders with symbolic links that make-fileops-links.sh lays out. Natively the test runs
// the script into its own temporary folder; under Wine, which cannot make links, a fixture step
// has run it on the host side and $ZELVO_FILEOPS_LINKS names that folder.
#include <string>

namespace zelvo::test {

// The path of the layout `name` without a trailing separator; "" when no links can be had here
// (the caller then skips). `scratch` is a temporary folder that a native run lays them out in.
std::string FileopsLinkLayout(const std::string& name, const std::string& scratch);

// True when the Windows build runs under Wine (whose platform layer refuses to delete host
// links, since Wine would reach their targets).
bool RunsUnderWine();

}  // namespace zelvo::test
