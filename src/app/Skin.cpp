/*
 * Supplies the program's look as three separate pieces that share no state. The first is a proxy
 * style over Fusion that repaints only the check indicators. The second is a font choice that
 * prefers SimSun under either of its family names and otherwise falls back to WenQuanYi Micro Hei.
 * The third is a style sheet that starts with a rule built from whatever font it is given and then
 * adds a fixed block of rules. Each function builds a fresh object on every call.
 */
#include "app/Skin.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStringList>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>

namespace zelvo::skin {
namespace {

// Fusion, with the check boxes (of check box controls and of list rows) drawn as white boxes with
// a blue frame and a blue tick.
class SkinStyle : public QProxyStyle {
 public:
  // The proxy is built over a Fusion style created here, and QProxyStyle takes ownership of that
  // base style.
  SkinStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    // Only the check box of a check-box control and the check mark of an item-view row are
    // redrawn; any other primitive is forwarded to Fusion unchanged, before the painter is
    // touched.
    if (element != PE_IndicatorCheckBox && element != PE_IndicatorItemViewItemCheck) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    const bool enabled = option->state & State_Enabled;
    const bool hot = option->state & State_MouseOver;
    const bool on = option->state & State_On;
    // The partial state is drawn only when State_On is not also set, because the tick branch is
    // tested first.
    const bool partly = option->state & State_NoChange;
    // The box is square, at most 13 pixels, and shrinks to the smaller side of a smaller rect: a
    // 16 by 20 indicator gives 13, and a 10 by 20 one gives 10.
    const int side = std::min({option->rect.width(), option->rect.height(), 13});
    QRectF box(0, 0, side, side);
    // Centring on the floating-point centre and then insetting half a pixel puts the one-pixel
    // outline on pixel centres, so a 13-pixel box is stroked as 12 by 12 and its antialiased frame
    // stays sharp.
    box.moveCenter(QRectF(option->rect).center());
    box.adjust(0.5, 0.5, -0.5, -0.5);
    // save and restore keep the caller's pen, brush and antialiasing hint unchanged for whatever
    // is painted after the indicator.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(1, enabled ? QColor(0xe8, 0xf0, 0xf9) : QColor(0xee, 0xf0, 0xf3));
    painter->setBrush(fill);
    // The frame darkens on hover only while enabled; a disabled box always gets the pale frame,
    // whether hovered or not.
    painter->setPen(enabled ? (hot ? QColor(0x3d, 0x7c, 0xc9) : QColor(0x6f, 0x91, 0xbd))
                            : QColor(0xb8, 0xc5, 0xd6));
    painter->drawRoundedRect(box, 2, 2);
    const QColor ink = enabled ? QColor(0x1f, 0x5c, 0xa8) : QColor(0x9a, 0xa7, 0xb8);
    if (on) {
      QPainterPath tick;
      // The tick is placed by fractions of the box, so it scales with the side: a 12-pixel box at
      // (0.5, 0.5) runs from about (3.1, 6.7) down to (5.5, 9.1) and up to (9.9, 3.9).
      tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
      tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
      tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.28);
      QPen pen(ink, 1.8);
      pen.setCapStyle(Qt::RoundCap);
      pen.setJoinStyle(Qt::RoundJoin);
      painter->setPen(pen);
      // With no brush, the open three-point path is only stroked and never filled as a closed
      // triangle.
      painter->setBrush(Qt::NoBrush);
      painter->drawPath(tick);
    } else if (partly) {
      painter->setPen(Qt::NoPen);
      painter->setBrush(ink);
      // The partial state is a solid square inset 3 pixels on each side, so a 12-pixel box leaves
      // a 6 by 6 block.
      painter->drawRect(box.adjusted(3, 3, -3, -3));
    }
    painter->restore();
  }
};

}  // namespace

// A new style is allocated on each call, and nothing here keeps it, so whoever calls this owns the
// result.
QStyle* CreateStyle() {
  return new SkinStyle;
}

QFont ProgramFont() {
  // Installed families are listed once; SimSun is then tried by its Latin and its Chinese name,
  // case-insensitively, and the break makes the Latin name win when both are present.
  const QStringList families = QFontDatabase::families();
  QString family = QStringLiteral("WenQuanYi Micro Hei");
  for (const QString& wanted : {QStringLiteral("SimSun"), QString::fromUtf8("宋体")}) {
    if (families.contains(wanted, Qt::CaseInsensitive)) {
      family = wanted;
      break;
    }
  }
  // If neither name is installed, the WenQuanYi family is used without a check, and the SansSerif
  // hint steers Qt's substitution when that family is absent too.
  QFont font(family);
  // A pixel size rather than a point size keeps text 12 pixels high whatever the screen's
  // point-to-pixel ratio is; StyleSheet reads this pixel size back.
  font.setPixelSize(12);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

// The font rule uses font.pixelSize(), so the font passed in must be sized in pixels, as
// ProgramFont's is.
QString StyleSheet(const QFont& font) {
  // Light blue-grey panels, white lists, a deep blue frame. Every size that the window layout
  // depends on (tab strip 20 high, one-pixel page frame) is fixed here.
  QString fontRule = QStringLiteral("QWidget { font-family: \"%1\"; font-size: %2px; }\n")
                         .arg(font.family())
                         .arg(font.pixelSize());
  // Label1 places "MB" after the size edit with spaces, counting on SimSun's half-width spaces.
  // Without SimSun, the monospaced WenQuanYi face has the same widths (Latin half, Chinese full).
  if (font.family().startsWith(QStringLiteral("WenQuanYi"), Qt::CaseInsensitive))
    fontRule += QStringLiteral("#Label1 { font-family: \"WenQuanYi Micro Hei Mono\"; }\n");
  // The fixed rules follow the font rule, so a later rule that sets a font overrides it for its
  // own selector. Rules aimed at #names reach only widgets given those object names elsewhere. For
  // tab height, an unselected tab is 18 high plus a 1-pixel top margin and a 1-pixel top border,
  // which makes 20. A selected tab is 19 high with no margin plus the border, which is also 20, so
  // it simply closes the gap above it.
  return fontRule + QStringLiteral(R"(
#FormMain { background: #2a62a0; }
QWidget { color: #1b3352; }
QToolTip { color: #1b3352; background: #fffbe6; border: 1px solid #c9b87a; padding: 2px; }

QTabWidget::pane { border: 1px solid #8eaad0; background: #eef3f9; top: 0px; }
QTabWidget::tab-bar { left: 2px; }
QTabBar { background: transparent; }
QTabBar::tab {
  height: 18px; padding: 0px 14px; margin: 1px 1px 0px 0px;
  color: #e8f0fa; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #3e7cc0, stop:1 #2d66a6);
  border: 1px solid #1f4e86; border-bottom: none;
  border-top-left-radius: 4px; border-top-right-radius: 4px;
}
QTabBar::tab:hover:!selected { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5a95d6, stop:1 #3b78bb); }
QTabBar::tab:selected {
  height: 19px; margin-top: 0px; color: #15345a;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #eef3f9);
  border-color: #8eaad0;
}

#ControlBar2, #Lgxxtool, #spSkinPanel2 {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f8fafd, stop:1 #dfe8f3);
  border: none; border-bottom: 1px solid #b4c6dc;
}
#Panel130, #spSkinPanel1, #spSkinPanel3 {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #eaf0f7, stop:1 #d6e1ee);
  border: none; border-top: 1px solid #b4c6dc;
}
#Panel19 { background: transparent; }
#Panel300, #spSkinTabSheet1, #spSkinTabSheet2, #spSkinTabSheet3, #spSkinTabSheet4, #TabSheet1 {
  background: #eef3f9;
}
#GroupBox5, #spSkinPanel4, #spSkinPanel5 {
  background: #eef3f9; border: 1px solid; border-color: #ffffff #9db3cf #9db3cf #ffffff;
}
#ZhuanTai, #SXxianshi, #spSkinLabel1 {
  border: 1px solid; border-color: #ffffff #9db3cf #9db3cf #ffffff; padding-left: 4px; background: transparent;
}
#bvl1, #bvl2 { background: transparent; }

QPushButton {
  color: #15345a; padding: 0px 6px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #dbe6f3);
  border: 1px solid #7f9fc6; border-radius: 3px;
}
QPushButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #c9ddf4); border-color: #3d7cc9; }
QPushButton:pressed { background: #bcd3ee; }
QPushButton:focus { border: 1px dotted #1f5fa8; }
QPushButton:disabled { color: #8a98aa; background: #e9eef4; border-color: #b8c5d6; }
#spSkinButton3 { border-radius: 0px; border: none; text-align: left; padding-left: 10px; color: #1d4f8c; }
#spSkinButton3:hover { color: #0b6bd3; text-decoration: underline; }

QToolButton { background: transparent; border: 1px solid transparent; border-radius: 3px; }
QToolButton:hover { background: #e4eefa; border-color: #7f9fc6; }
QToolButton:pressed { background: #c9dcf2; border-color: #3d7cc9; }
QToolButton:focus { border: 1px dotted #1f5fa8; }

QLineEdit {
  background: #ffffff; border: 1px solid #9db3cf; border-radius: 2px; padding: 0px 3px;
  selection-background-color: #3d7cc9; selection-color: #ffffff;
}
QLineEdit:focus { border-color: #3d7cc9; }

QCheckBox { spacing: 5px; background: transparent; }

QProgressBar { background: #f8fafd; border: 1px solid #9db3cf; border-radius: 2px; }
QProgressBar::chunk { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #7cc46b, stop:1 #4e9c3d); }

QTableView, QTreeView {
  background: #ffffff; alternate-background-color: #f6f9fd; border: none;
  selection-background-color: #cfe2f8; selection-color: #0f2b4d; outline: 0;
}
QTableView { gridline-color: #dfe6ef; }
QTableView::item:selected, QTreeView::item:selected { background: #cfe2f8; color: #0f2b4d; }
QTreeView::item:selected:active { background: #bcd7f5; }
QHeaderView::section {
  height: 20px; padding: 0px 5px; color: #1b3352;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfcfe, stop:1 #e2eaf4);
  border: none; border-right: 1px solid #c3d1e2; border-bottom: 1px solid #aebfd5;
}

QScrollBar:vertical { width: 14px; background: #eef3f9; margin: 0px; }
QScrollBar:horizontal { height: 14px; background: #eef3f9; margin: 0px; }
QScrollBar::handle:vertical { min-height: 24px; margin: 2px; border-radius: 4px; background: #b6c8de; }
QScrollBar::handle:horizontal { min-width: 24px; margin: 2px; border-radius: 4px; background: #b6c8de; }
QScrollBar::handle:hover { background: #8fabcf; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }

QSplitter::handle { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #e3ebf5, stop:0.5 #f7f9fc, stop:1 #d5e0ed); }
QSplitter::handle:hover { background: #cfe0f3; }

QMenu { background: #ffffff; border: 1px solid #7f9fc6; padding: 3px; }
QMenu::item { padding: 4px 26px 4px 22px; }
QMenu::item:selected { background: #cfe2f8; color: #0f2b4d; }
QMenu::item:disabled { color: #9aa7b8; }
QMenu::separator { height: 1px; background: #d3dde9; margin: 3px 6px; }
)");
}

}  // namespace zelvo::skin
