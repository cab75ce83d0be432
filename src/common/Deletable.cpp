/*
 * Decides whether a path may be deleted or emptied, and if not, why. The protected places are
 * resolved into file identities (volume and index), so a place is recognised however it is spelt
 * or linked to. A path is refused first by its spelling, then by the identities on its way up: a
 * file system root, something inside a system folder on the same volume, a home or a folder above
 * one, a standard folder or a kept folder. Emptying adds the settings folders, folders holding a
 * browser profile and, for typed paths, anything not below the current home.
 */
#include "common/Deletable.h"

#include <set>
#include <utility>

#include "common/Text.h"
#include "platform/Fs.h"
#include "platform/KnownFolders.h"
#include "platform/PathSep.h"
#include "platform/PlaceWay.h"

namespace zelvo {
namespace {

using Key = std::pair<uint64_t, uint64_t>;
using IdSet = std::set<Key>;

// Identities are compared as (volume, index) pairs held in ordered sets.
Key KeyOf(const fs::FileId& id) {
  return {id.volume, id.index};
}

// The last part of `path`, trailing separators not counted.
std::string LastPart(const std::string& path) {
  std::size_t end = path.size();
  while (end > 0 && IsPathSeparator(path[end - 1])) --end;
  std::size_t start = end;
  while (start > 0 && !IsPathSeparator(path[start - 1])) --start;
  return path.substr(start, end - start);
}

// Refusals by the spelling alone: "." or ".." last, "C:" alone, a path of separators only.
Undeletable BySpelling(const std::string& path) {
  const std::string last = LastPart(path);
  if (last == "." || last == "..") return Undeletable::DotName;
  if (last.empty() || (last.size() == 2 && last[1] == ':')) return Undeletable::FileSystemRoot;
  return Undeletable::None;
}

// The protected places as identities: each place (`self`) and the folders on its way up
// (`above`, the place itself included). A place that does not exist protects nothing.
// A place that is a link (/bin -> usr/bin) protects the link as well as the folder it names.
void AddPlace(const std::string& path, IdSet* self, IdSet* above) {
  fs::PlaceWay way;
  if (path.empty()) return;
  // The first lookup, with false, looks at the place itself. If it is a link, the link's own
  // identity goes into `self`.
  if (self && fs::FindPlaceWay(path, way, false) && way.kind == fs::PlaceKind::Link)
    self->insert(KeyOf(way.steps.front().id));
  // The second lookup, with true, must end at a folder; a missing place or a file adds nothing
  // more.
  if (!fs::FindPlaceWay(path, way, true) || way.kind != fs::PlaceKind::Folder) return;
  if (self) self->insert(KeyOf(way.steps.front().id));
  if (above)
    for (const fs::PlaceStep& step : way.steps) above->insert(KeyOf(step.id));
}

struct PlaceIds {
  // Built afresh for each check. A home feeds only aboveHomes. System folders feed both `system`
  // and aboveKept, and kept folders only aboveKept. Only emptying fills aboveStandard,
  // aboveSettings and currentHome.
  explicit PlaceIds(const ProtectedPlaces& places, bool emptying) {
    for (const std::string& home : places.homes) AddPlace(home, nullptr, &aboveHomes);
    for (const std::string& folder : places.standard)
      AddPlace(folder, &standard, emptying ? &aboveStandard : nullptr);
    for (const std::string& folder : places.system) AddPlace(folder, &system, &aboveKept);
    for (const std::string& folder : places.systemFree) AddPlace(folder, &systemFree, nullptr);
    for (const std::string& folder : places.kept) AddPlace(folder, nullptr, &aboveKept);
    if (!emptying) return;
    for (const std::string& folder : places.settings) AddPlace(folder, nullptr, &aboveSettings);
    IdSet home;
    if (fs::IsAbsolute(places.currentHome)) AddPlace(places.currentHome, &home, nullptr);
    // The home counts only if it resolves to a folder; otherwise haveHome stays false.
    if (!home.empty()) currentHome = *home.begin(), haveHome = true;
  }

  IdSet aboveHomes, standard, aboveStandard, system, systemFree, aboveKept, aboveSettings;
  Key currentHome;
  bool haveHome = false;
};

// The rules that deleting and emptying share, on the way up of the entry.
Undeletable ByPlace(const fs::PlaceWay& way, const PlaceIds& ids, bool emptying) {
  const std::vector<fs::PlaceStep>& steps = way.steps;
  const Key self = KeyOf(steps.front().id);
  // A single step means the folder has nothing above it. mountTop marks the top of a mounted file
  // system.
  if (way.kind == fs::PlaceKind::Folder && (steps.size() == 1 || steps.front().mountTop))
    return Undeletable::FileSystemRoot;
  // Inside a system folder on its own file system; a folder of the users' inside one (/usr/local)
  // ends the search, and so does another file system mounted inside (/dev/shm).
  for (const fs::PlaceStep& step : steps) {
    const Key at = KeyOf(step.id);
    if (ids.systemFree.contains(at)) break;
    if (ids.system.contains(at)) {
      if (step.id.volume == steps.front().id.volume) return Undeletable::SystemFolder;
      break;
    }
  }
  // self is a home or any folder above one.
  if (ids.aboveHomes.contains(self)) return Undeletable::Home;
  // Deleting refuses only a standard folder itself; emptying also refuses every folder above one.
  if ((emptying ? ids.aboveStandard : ids.standard).contains(self)) return Undeletable::StandardFolder;
  if (ids.aboveKept.contains(self)) return Undeletable::KeptFolder;
  return Undeletable::None;
}

bool IsMissing(int error) {
#ifdef _WIN32
  return error == fs::kErrorNotFound || error == fs::kErrorNoPath;
#else
  return error == fs::kErrorNotFound || error == fs::kErrorNotFolder;
#endif
}

// A folder that holds a browser's profile or its list of profiles: its settings, cookies and
// history, whatever it is called and wherever it lies.
bool HoldsBrowserProfile(const std::string& folder) {
  // Each name is looked for directly inside the folder, and any one that is there is enough.
  for (const char* name : {"Local State", "Preferences", "Cookies", "profiles.ini", "prefs.js",
                           "cookies.sqlite", "places.sqlite", "key4.db"})
    if (fs::GetAttributes(fs::JoinPath(folder, name)) != fs::kInvalidAttributes) return true;
  return false;
}

}  // namespace

ProtectedPlaces ProtectedPlaces::OfThisSystem(const std::string& programFolder) {
  ProtectedPlaces places;
  places.homes = AccountHomes();
  places.standard = UserStandardFolders();
  SystemPlaces system = SystemFolders();
  places.system = std::move(system.own);
  places.systemFree = std::move(system.free);
  places.kept = std::move(system.kept);
  // An empty programFolder adds nothing to the kept folders.
  if (!programFolder.empty()) places.kept.push_back(programFolder);
  if (const std::string home = fs::HomeFolder(); fs::IsAbsolute(home)) places.currentHome = home;
  places.settings = UserSettingsFolders();
  return places;
}

Undeletable WhyNotDeletable(const std::string& path) {
  // Each call reads the protected places from the system again.
  return WhyNotDeletable(path, ProtectedPlaces::OfThisSystem(fs::ProgramFolder()));
}

Undeletable WhyNotDeletable(const std::string& path, const ProtectedPlaces& places) {
  if (const Undeletable spelt = BySpelling(path); spelt != Undeletable::None) return spelt;
  fs::PlaceWay way;
  if (!fs::FindPlaceWay(path, way))
    return IsMissing(fs::LastError()) ? Undeletable::None : Undeletable::Unknown;
  return ByPlace(way, PlaceIds(places, false), false);
}

Undeletable WhyNotDeletableHeld(const std::string& path, const fs::FileId& held) {
  fs::PlaceWay way;
  // The path must still lead to the folder whose identity is `held`; if it leads elsewhere, the
  // answer is Unknown. No spelling check is made here.
  if (!fs::FindPlaceWay(path, way) || way.kind != fs::PlaceKind::Folder || !(way.steps.front().id == held))
    return Undeletable::Unknown;
  return ByPlace(way, PlaceIds(ProtectedPlaces::OfThisSystem(fs::ProgramFolder()), false), false);
}

// The order is spelling, then existence and kind, then the rules shared with deleting, then
// settings, then the home rule for typed paths.
Undeletable WhyNotEmptiable(const std::string& path, EmptyOrigin origin, const ProtectedPlaces& places) {
  if (const Undeletable spelt = BySpelling(path); spelt != Undeletable::None) return spelt;
  fs::PlaceWay way;
  if (!fs::FindPlaceWay(path, way))
    return IsMissing(fs::LastError()) ? Undeletable::NotAFolder : Undeletable::Unknown;
  if (way.kind != fs::PlaceKind::Folder) return Undeletable::NotAFolder;
  const PlaceIds ids(places, true);
  if (const Undeletable why = ByPlace(way, ids, true); why != Undeletable::None) return why;
  if (ids.aboveSettings.contains(KeyOf(way.steps.front().id)) || HoldsBrowserProfile(path))
    return Undeletable::SettingsFolder;
  if (origin == EmptyOrigin::Typed) {
    if (!ids.haveHome) return Undeletable::NoHome;
    bool inside = false;
    // i starts at 1, so only a folder strictly below the current home passes. The home itself
    // gives OutsideHome unless an earlier rule refused it.
    for (std::size_t i = 1; i < way.steps.size() && !inside; ++i)
      inside = KeyOf(way.steps[i].id) == ids.currentHome;
    if (!inside) return Undeletable::OutsideHome;
  }
  return Undeletable::None;
}

std::string UndeletableText(Undeletable why) {
  switch (why) {
    case Undeletable::None:
      return {};
    case Undeletable::DotName:
      return "路径以 . 或 .. 结尾,不会删除";
    case Undeletable::FileSystemRoot:
      return "不能删除磁盘或文件系统的根目录";
    case Undeletable::Home:
      return "不能删除用户主文件夹或它的上级文件夹";
    case Undeletable::StandardFolder:
      return "不能删除用户的标准文件夹";
    case Undeletable::SystemFolder:
      return "不能删除系统文件夹或其中的内容";
    case Undeletable::KeptFolder:
      return "不能删除系统或软件的文件夹、本程序所在的文件夹或它们的上级文件夹";
    case Undeletable::SettingsFolder:
      return "不能删除存放密钥、设置或浏览器配置的文件夹或它的上级文件夹";
    case Undeletable::OutsideHome:
    case Undeletable::NoHome:
    case Undeletable::NotAFolder:
      // These three reasons come only from emptying and share its messages.
      return UnemptiableText(why);
    case Undeletable::Unknown:
      return "无法确定它所在的位置,不会删除";
  }
  // Reached only for a value outside the enum; it gives an empty text, as None does.
  return {};
}

std::string UnemptiableText(Undeletable why) {
  switch (why) {
    case Undeletable::None:
      return {};
    case Undeletable::DotName:
      return "路径以 . 或 .. 结尾,不会清空";
    case Undeletable::FileSystemRoot:
      return "不能清空磁盘或文件系统的根目录";
    case Undeletable::Home:
      return "不能清空用户主文件夹或它的上级文件夹";
    case Undeletable::StandardFolder:
      return "不能清空用户的标准文件夹或它的上级文件夹";
    case Undeletable::SystemFolder:
      return "不能清空系统文件夹或其中的文件夹";
    case Undeletable::KeptFolder:
      return "不能清空系统或软件的文件夹、本程序所在的文件夹或它们的上级文件夹";
    case Undeletable::SettingsFolder:
      return "不能清空存放密钥、设置或浏览器配置的文件夹或它的上级文件夹";
    case Undeletable::OutsideHome:
      return "只能清空本程序找到的缓存文件夹或用户主文件夹中的文件夹";
    case Undeletable::NoHome:
      return "用户主文件夹未知或不是完整路径";
    case Undeletable::NotAFolder:
      return "文件夹不存在";
    case Undeletable::Unknown:
      return "无法确定它所在的位置,不会清空";
  }
  return {};
}

}  // namespace zelvo
