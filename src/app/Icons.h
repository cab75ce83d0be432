#pragma once

#include <QIcon>

// The program's own artwork, drawn for it and kept in resources/.
namespace zelvo::icons {

// The list icons (ImageList7 at 16 px, ImageList6 at 32 px): index 0..27, see the row kinds.
// Any other index gives an empty icon.
QIcon ListIcon(int index);
// The list icon `index` with the link mark (a small arrow in its lower left corner), for rows
// that are links.
QIcon LinkedListIcon(int index);

// The tree icons (ImageList2): index 0..6. -1 (a placeholder node) and others give an empty icon.
QIcon TreeIcon(int index);

// The tool-button glyphs of the file-manager tab, normal and greyed (disabled) pictures.
enum class Glyph { Up, Copy, Paste, Delete, Refresh };
QIcon ToolGlyph(Glyph glyph);

}  // namespace zelvo::icons
