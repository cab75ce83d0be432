#include "browser/FileTypeIcons.h"

#include <cstring>

namespace zelvo {
namespace {

struct IconRule {
  char ext[5];  // four characters: the dot and three more
  int icon;
};

// The known four-character extensions, checked in this order.
constexpr IconRule kRules[] = {
    {".exe", 11}, {".com", 11},                                            // program
    {".txt", 20},                                                          // text
    {".bat", 6},                                                           // batch file
    {".bmp", 7},                                                           // bitmap
    {".jpg", 15},                                                          // JPEG
    {".gif", 12},                                                          // GIF
    {".ini", 14}, {".inf", 14},                                            // configuration
    {".sys", 16}, {".dll", 16}, {".pnf", 16},                              // system file, library
    {".zip", 19}, {".rar", 19}, {".cab", 19}, {".arj", 19}, {".iso", 19},  // archive, disc image
    {".doc", 9},                                                           // document
    {".xls", 18},                                                          // spreadsheet
    {".mdb", 21},                                                          // database
    {".swf", 22},                                                          // Flash movie
    {".fla", 23},                                                          // Flash source
    {".htm", 13},                                                          // web page
    {".asp", 25},                                                          // server script page
    {".chm", 8},  {".hlp", 8},                                             // help
    {".dwg", 10},                                                          // CAD drawing
    {".wav", 17}, {".mp3", 17}, {".mid", 17}, {".wma", 17}, {".avi", 17}, {".mpg", 17},  // sound, video
    {".aif", 17}, {".asf", 17}, {".m3u", 17},                                            //
    {".reg", 26},                                                                        // registry file
    {".psd", 27},                                                                        // photo editor
};

}  // namespace

int PCfilepic(const std::string& ext) {
  // Streaming sound and video are the only three-character extensions with an icon of their own.
  if (ext == ".ra" || ext == ".rm") return 24;
  if (ext.size() != 4) return kUnknownFileIcon;
  for (const IconRule& rule : kRules)
    if (std::memcmp(rule.ext, ext.data(), 4) == 0) return rule.icon;
  return kUnknownFileIcon;
}

std::string LowerExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(name.substr(dot));
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

}  // namespace zelvo
