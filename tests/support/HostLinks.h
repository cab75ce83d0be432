#pragma once

// The folders with symbolic links that tests/support/make-host-links.sh lays out. Natively the
// test runs the script itself into its own temporary folder; under Wine, which cannot make links,
// a fixture step has run it on the host side and $ZELVO_HOST_LINKS names that folder.
#include <string>

namespace zelvo::test {

// The path of the layout `name` ("platform", "cache-link", "cache-is-link", "delete-inside",
// "delete-selected", "copy-inside", "paste-through", "walk-delete", "walk-copy", "walk-empty"), without a
// trailing separator; "" when no links can be had here (the caller then skips). `scratch` is a temporary
// folder of the test that a native run lays the links out in.
std::string HostLinkLayout(const std::string& name, const std::string& scratch);

// True when the Windows build runs under Wine. Wine 8 shows a host link to a folder as a folder
// with the reparse-point attribute, but a link to a file as a plain file and a dangling link not
// at all, and it cannot remove a link without reaching its target (its platform layer refuses to
// delete host links for that reason), so the link tests expect less of it.
bool UnderWine();

}  // namespace zelvo::test
