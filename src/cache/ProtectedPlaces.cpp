/*
 * Gathers the places never to be emptied and phrases a refusal for the user.
 */
#include "cache/ProtectedPlaces.h"

#include "cache/BrowserCaches.h"
#include "cache/DeleteDirectory.h"
#include "common/Text.h"

namespace zelvo {

ProtectedPlaces PlacesForEmptying(const std::string& programFolder) {
  ProtectedPlaces places = ProtectedPlaces::OfThisSystem(programFolder);
  for (const BrowserCache& cache : FindBrowserCaches(CacheRoots::FromEnvironment())) {
    // A cache without a profile folder adds only its lock folders; nothing is deduplicated.
    if (!cache.profileFolder.empty()) places.settings.push_back(cache.profileFolder);
    for (const std::string& folder : cache.lockFolders) places.settings.push_back(folder);
  }
  return places;
}

std::string WhyNotEmptied(const std::string& text, EmptyOrigin origin, const ProtectedPlaces& places) {
  // The path check of WhyRefused comes first; only a path it accepts, with trailing separators
  // stripped, reaches WhyNotEmptiable.
  if (const CacheRefusal refusal = WhyRefused(text); refusal != CacheRefusal::None)
    return RefusalText(refusal);
  return UnemptiableText(WhyNotEmptiable(WithoutTrailingSeparators(text), origin, places));
}

}  // namespace zelvo
