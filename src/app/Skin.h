#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

class QStyle;

// The program's look: one font, one palette of colours and the style sheet that draws the
// controls with them. The frame, the caption bars and the tree lines are painted by the classes
// in SkinFrame.h, SidePanel.h and SkinWidgets.h with the same colours.
namespace zelvo::skin {

// The program's font at 12 pixels: "宋体" (SimSun) where the system has it, else Microsoft YaHei,
// else an installed font with Chinese glyphs (WenQuanYi Micro Hei first), as ProgramFontFamily
// chooses from the system's font families.
QFont ProgramFont();
// The family ProgramFont takes, out of `families` (all installed) and `chineseFamilies` (those
// with Simplified Chinese glyphs).
QString ProgramFontFamily(const QStringList& families, const QStringList& chineseFamilies);

// The program's widget style: Fusion with check boxes drawn in the program's colours. The
// application takes it before the window is made.
QStyle* CreateStyle();

// The style sheet of the main window and everything inside it, writing with `font`.
QString StyleSheet(const QFont& font);

// Colours shared by the painted parts.
inline const QColor kFrameDark{0x1f, 0x4e, 0x86};
inline const QColor kFrameLight{0x36, 0x74, 0xb8};
inline const QColor kCaptionText{0xff, 0xff, 0xff};
inline const QColor kPanelTop{0xf6, 0xf9, 0xfc};
inline const QColor kPanelBottom{0xdc, 0xe6, 0xf2};
inline const QColor kLine{0x9d, 0xb3, 0xcf};
inline const QColor kInkDark{0x1b, 0x33, 0x52};

}  // namespace zelvo::skin
