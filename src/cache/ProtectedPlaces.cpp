#include "cache/ProtectedPlaces.h"

#include "platform/Fs.h"
#include "platform/KnownFolders.h"
#include "platform/Volumes.h"

namespace zelvo {
namespace {

// The path's parts, with "." dropped and ".." taking away the part before it, and its root
// ("/", "C:\", "\\server\share\") in front.
std::string Normalized(const std::string& path) {
  std::size_t at = 0;
  std::string root;
#ifdef _WIN32
  if (path.size() >= 2 && path[1] == ':') {
    root = path.substr(0, 2);
    at = 2;
  } else if (path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1])) {
    // "\\server\share": both names belong to the root.
    root = "\\\\";
    at = 2;
    for (int names = 0; names < 2; ++names) {
      while (at < path.size() && !IsPathSeparator(path[at])) root += path[at++];
      if (names == 0) root += '\\';
      while (at < path.size() && IsPathSeparator(path[at])) ++at;
    }
  }
#endif
  if (at < path.size() && IsPathSeparator(path[at])) root += kPathSep;
  std::vector<std::string> parts;
  while (at < path.size()) {
    while (at < path.size() && IsPathSeparator(path[at])) ++at;
    std::size_t end = at;
    while (end < path.size() && !IsPathSeparator(path[end])) ++end;
    const std::string part = path.substr(at, end - at);
    at = end;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  std::string out = root;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0 || (!out.empty() && !IsPathSeparator(out.back()))) out += kPathSep;
    out += parts[i];
  }
  return out;
}

char Folded(char c) {
#ifdef _WIN32
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  if (c == '/') return '\\';
#endif
  return c;
}

bool SameText(const std::string& a, const std::string& b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (Folded(a[i]) != Folded(b[i])) return false;
  return true;
}

// True when the normalized `folder` is `place` or lies above it.
bool SameOrAbove(const std::string& folder, const std::string& place) {
  if (folder.empty() || place.empty()) return false;
  if (folder.size() == place.size()) return SameText(folder, place, folder.size());
  if (folder.size() > place.size() || !SameText(folder, place, folder.size())) return false;
  return IsPathSeparator(folder.back()) || IsPathSeparator(place[folder.size()]);
}

// The forms a path is compared in: as written, and with its links resolved where it exists.
std::vector<std::string> Forms(const std::string& path) {
  std::vector<std::string> forms;
  if (path.empty()) return forms;
  forms.push_back(Normalized(path));
  std::string real;
  if (fs::RealPath(path, real)) forms.push_back(Normalized(real));
  return forms;
}

// The place of `places` that the folder is, or else the first one it lies above; "" for none.
std::string PlaceHit(const std::vector<std::string>& folderForms, const std::vector<std::string>& places) {
  for (const bool exact : {true, false})
    for (const std::string& place : places)
      for (const std::string& placeForm : Forms(place))
        for (const std::string& folderForm : folderForms)
          if (exact ? (folderForm.size() == placeForm.size() && SameOrAbove(folderForm, placeForm))
                    : SameOrAbove(folderForm, placeForm))
            return place;
  return {};
}

bool IsRootForm(const std::string& form) {
  if (form.size() == 1 && IsPathSeparator(form[0])) return true;
#ifdef _WIN32
  if (form.size() <= 3 && form.size() >= 2 && form[1] == ':') return true;
  if (form.size() >= 2 && IsPathSeparator(form[0]) && IsPathSeparator(form[1]) &&
      IsPathSeparator(form.back()))
    return true;
#endif
  return false;
}

}  // namespace

ProtectedPlaces ProtectedPlaces::OfThisSystem(const std::string& programFolder) {
  ProtectedPlaces places;
  for (const std::string& home : {fs::HomeFolder(), fs::AccountHomeFolder()})
    if (!home.empty()) places.homes.push_back(home);
  places.standard = UserStandardFolders();
  places.system = SystemFolders();
  places.programFolder = programFolder;
  return places;
}

std::string WhyProtected(const std::string& folder, const ProtectedPlaces& places) {
  const std::vector<std::string> forms = Forms(folder);
  for (const std::string& form : forms)
    if (IsRootForm(form)) return "不能清空磁盘或文件系统的根目录";
  if (fs::IsDirectory(folder) && IsVolumeRoot(folder)) return "不能清空磁盘或文件系统的根目录";
  if (!PlaceHit(forms, places.homes).empty()) return "不能清空用户主文件夹或它的上级文件夹";
  if (const std::string which = PlaceHit(forms, places.standard); !which.empty())
    return "不能清空用户的标准文件夹或它的上级文件夹: " + which;
  if (const std::string which = PlaceHit(forms, places.system); !which.empty())
    return "不能清空系统文件夹或它的上级文件夹: " + which;
  if (!PlaceHit(forms, {places.programFolder}).empty()) return "不能清空本程序所在的文件夹或它的上级文件夹";
  return {};
}

}  // namespace zelvo
