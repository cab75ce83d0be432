#pragma once

// The maker's web host and the two addresses of the About tab. The host is a reserved example
// domain: the program names no real third party.
namespace zelvo {

inline constexpr char kMakerHost[] = "www.example.com";
// The product page, loaded into the About tab each time the tab becomes active.
inline constexpr char kProductPageUrl[] = "https://www.example.com/ad/rozadadivizura.html";
// The home page with the program's query, opened in the user's web browser.
inline constexpr char kHomePageUrl[] = "https://www.example.com/?zlvfilemanager";
// The support address shown on the About tab.
inline constexpr char kSupportAddress[] = "support@example.com";

}  // namespace zelvo
