#include "pictures/ExtensionRepair.h"

#include <span>
#include <string_view>

#include "browser/FileTypeIcons.h"
#include "platform/Fs.h"

namespace zelvo {
namespace {

struct TypeExtensions {
  std::string_view type;
  std::span<const std::string_view> extensions;
};

constexpr std::string_view kJpg[] = {".jpg", ".jpeg", ".jpe", ".jfif"};
constexpr std::string_view kTiff[] = {".tif", ".tiff"};
constexpr std::string_view kBmp[] = {".bmp", ".dib"};
constexpr std::string_view kPng[] = {".png"};
constexpr std::string_view kGif[] = {".gif"};
constexpr std::string_view kPcx[] = {".pcx"};
constexpr std::string_view kPsd[] = {".psd"};
constexpr std::string_view kRas[] = {".ras", ".sun"};
constexpr std::string_view kSgi[] = {".sgi", ".rgb", ".rgba", ".bw"};
constexpr std::string_view kSwf[] = {".swf"};
// Programs, libraries and drivers: the DOS header that "exe" and "sys" come from is the same.
constexpr std::string_view kProgram[] = {".exe", ".dll", ".sys", ".com", ".scr",
                                         ".ocx", ".cpl", ".drv", ".efi"};

constexpr TypeExtensions kTypes[] = {
    {"jpg", kJpg}, {"tiff", kTiff}, {"bmp", kBmp}, {"png", kPng}, {"gif", kGif},     {"pcx", kPcx},
    {"psd", kPsd}, {"ras", kRas},   {"sgi", kSgi}, {"swf", kSwf}, {"exe", kProgram}, {"sys", kProgram},
};

const TypeExtensions* FindType(const std::string& type) {
  for (const TypeExtensions& t : kTypes)
    if (t.type == type) return &t;
  return nullptr;
}

std::string NameOf(const std::string& path) {
  const std::size_t sep = path.rfind(kPathSep);
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

}  // namespace

bool HasExtensionOfType(const std::string& fileName, const std::string& type) {
  const TypeExtensions* t = FindType(type);
  if (!t) return false;
  const std::string ext = LowerExtension(fileName);
  for (std::string_view e : t->extensions)
    if (e == ext) return true;
  return false;
}

std::string RepairedPath(const std::string& path, const std::string& type) {
  if (!FindType(type)) return {};  // "None", "Error" and anything unknown are never appended
  if (HasExtensionOfType(NameOf(path), type)) return {};
  return path + "." + type;
}

std::string RepairExtension(const std::string& path, const std::string& type) {
  std::string target = RepairedPath(path, type);
  if (target.empty()) return {};
  if (!fs::MoveFile(path, target)) return {};
  return target;
}

}  // namespace zelvo
