#pragma once

#include <string>

#include "common/Deletable.h"

// The one question of emptying a folder, asked by the cache tab and zelvo-cli alike before any
// question to the user and before anything is touched.
namespace zelvo {

// The places of this computer and user (see ProtectedPlaces::OfThisSystem), with the folders of
// every browser profile and profile list that the cache finder sees: they hold settings, cookies
// and history, and are never emptied, nor is a folder above them.
ProtectedPlaces PlacesForEmptying(const std::string& programFolder);

// Why the folder named by `text` may not be emptied, as a sentence for the user; "" when it may.
// The text must name an existing folder by an absolute path that is not a link (see WhyRefused),
// and the folder must pass WhyNotEmptiable for its origin.
std::string WhyNotEmptied(const std::string& text, EmptyOrigin origin, const ProtectedPlaces& places);

}  // namespace zelvo
