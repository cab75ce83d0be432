/*
 * Builds a framed side panel with a gradient caption bar that holds a title and a roll button.
 * SetContent places the body below the bar, and the button toggles SetRolledUp. Folding hides the
 * body and the title and fixes the width to kRolledWidth. Inside a QSplitter, it also hands the
 * freed width to the next pane. Unfolding restores the remembered minimum and maximum width. While
 * folded, paintEvent writes the caption down the strip one character per line.
 */
#include "app/SidePanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/Skin.h"

namespace zelvo {
namespace {

// The roll button's arrow: pointing left while the panel is open (fold it), right while folded.
QIcon ArrowIcon(bool pointRight) {
  // 12 by 12 matches the icon size set on the roll button, so the arrow is not scaled.
  QPixmap pixmap(12, 12);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing, true);
  QPen pen(QColor(0xff, 0xff, 0xff), 1.5);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  p.setPen(pen);
  // Two chevrons, centred at x 3.5 and x 7.5, each 3 px wide and running from y 2.5 to 9.5.
  for (int i = 0; i < 2; ++i) {
    const double x = 3.5 + i * 4;
    QPainterPath chevron;
    if (pointRight) {
      chevron.moveTo(x - 1.5, 2.5);
      chevron.lineTo(x + 1.5, 6);
      chevron.lineTo(x - 1.5, 9.5);
    } else {
      chevron.moveTo(x + 1.5, 2.5);
      chevron.lineTo(x - 1.5, 6);
      chevron.lineTo(x + 1.5, 9.5);
    }
    p.drawPath(chevron);
  }
  return QIcon(pixmap);
}

// The caption bar's gradient.
class CaptionStrip : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // A vertical gradient from the bar's top to its bottom, repainted at whatever height the bar
    // has.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0x4a, 0x86, 0xc8));
    g.setColorAt(1, QColor(0x2f, 0x69, 0xab));
    p.fillRect(rect(), g);
  }
};

}  // namespace

SidePanel::SidePanel(const QString& caption, QWidget* parent) : QFrame(parent), caption_(caption) {
  auto* column = new QVBoxLayout(this);
  // The 1 px margins leave room for the border that paintEvent draws around the frame.
  column->setContentsMargins(1, 1, 1, 1);
  column->setSpacing(0);
  captionBar_ = new CaptionStrip(this);
  captionBar_->setObjectName(QStringLiteral("SidePanelCaption"));
  captionBar_->setFixedHeight(kCaptionHeight);
  auto* row = new QHBoxLayout(captionBar_);
  row->setContentsMargins(6, 0, 1, 0);
  row->setSpacing(0);
  captionLabel_ = new QLabel(caption, captionBar_);
  captionLabel_->setStyleSheet(QStringLiteral("color: #ffffff; background: transparent; font-weight: bold;"));
  captionLabel_->setMinimumWidth(0);
  // The Ignored policy lets the title shrink to nothing, so a long caption never holds the panel
  // wide.
  captionLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  row->addWidget(captionLabel_, 1);
  rollButton_ = new QToolButton(captionBar_);
  rollButton_->setObjectName(QStringLiteral("SidePanelRollButton"));
  rollButton_->setFixedSize(19, 19);
  rollButton_->setIconSize(QSize(12, 12));
  rollButton_->setIcon(ArrowIcon(false));
  rollButton_->setCursor(Qt::PointingHandCursor);
  rollButton_->setToolTip(QString::fromUtf8("收起"));
  rollButton_->setStyleSheet(
      QStringLiteral("QToolButton { border: none; background: transparent; border-radius: 3px; }"
                     "QToolButton:hover { background: rgba(255, 255, 255, 60); }"));
  row->addWidget(rollButton_);
  column->addWidget(captionBar_);
  // Keeps the caption bar at the top while the content is hidden (folded).
  column->addStretch(0);
  // Each click flips the folded state, and SetRolledUp does the rest of the work.
  connect(rollButton_, &QToolButton::clicked, this, [this] { SetRolledUp(!rolledUp_); });
}

void SidePanel::SetContent(QWidget* content) {
  content_ = content;
  content->setParent(this);
  auto* column = static_cast<QVBoxLayout*>(layout());
  // Index 1 places the body between the caption bar and the trailing stretch. Stretch factor 1
  // lets it take the free height.
  column->insertWidget(1, content, 1);
  // A body set while the panel is folded stays hidden until it is unfolded.
  content->setVisible(!rolledUp_);
}

void SidePanel::SetRolledUp(bool rolledUp) {
  // Repeating the current state returns early, so the remembered open width is not overwritten
  // with the folded width.
  if (rolledUp == rolledUp_) return;
  rolledUp_ = rolledUp;
  auto* splitter = qobject_cast<QSplitter*>(parentWidget());
  if (rolledUp) {
    // Saved before setFixedWidth, which overwrites both the minimum and the maximum width.
    openWidth_ = width();
    openMinimumWidth_ = minimumWidth();
    if (content_) content_->hide();
    captionLabel_->hide();
    // With no side margins, the button is not pushed aside in the narrow strip.
    captionBar_->layout()->setContentsMargins(0, 0, 0, 0);
    setFixedWidth(kRolledWidth);
  } else {
    // Undoes setFixedWidth by restoring the saved minimum and lifting the maximum.
    setMinimumWidth(openMinimumWidth_);
    setMaximumWidth(QWIDGETSIZE_MAX);
    captionBar_->layout()->setContentsMargins(6, 0, 1, 0);
    captionLabel_->show();
    if (content_) content_->show();
  }
  if (splitter) {
    // Hand the room over to (or take it back from) the neighbour.
    const int index = splitter->indexOf(this);
    QList<int> sizes = splitter->sizes();
    // Runs only when another pane follows this one; the two panes' combined width is kept.
    if (index >= 0 && index + 1 < sizes.size()) {
      const int total = sizes[index] + sizes[index + 1];
      // Example: panes of 200 and 600 with openWidth_ 250 give 250 and 550. With openWidth_ 900
      // they give 790 and 10, so the neighbour keeps at least 10 px.
      const int mine = rolledUp ? kRolledWidth : std::min(openWidth_, total - 10);
      sizes[index] = mine;
      sizes[index + 1] = total - mine;
      splitter->setSizes(sizes);
    }
  } else if (!rolledUp) {
    // Outside a splitter, the saved width is applied directly; folding already fixed the width.
    resize(openWidth_, height());
  }
  rollButton_->setIcon(ArrowIcon(rolledUp));
  // The tooltip switches between its folded and open texts to match the arrow.
  rollButton_->setToolTip(rolledUp ? QString::fromUtf8("展开") : QString::fromUtf8("收起"));
  update();
}

void SidePanel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter p(this);
  p.setPen(skin::kLine);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  if (!rolledUp_) return;
  // The folded strip: the caption written downwards.
  const QRect strip = rect().adjusted(1, kCaptionHeight + 1, -1, -1);
  QLinearGradient g(strip.topLeft(), strip.topRight());
  g.setColorAt(0, skin::kPanelTop);
  g.setColorAt(1, skin::kPanelBottom);
  p.fillRect(strip, g);
  p.setPen(skin::kInkDark);
  QFont f = font();
  f.setBold(true);
  p.setFont(f);
  const QFontMetrics fm(f);
  // The first baseline sits 8 px below the strip's top. Each character is centred across the
  // strip, one line height further down.
  int y = strip.top() + 8 + fm.ascent();
  for (const QChar ch : caption_) {
    p.drawText(QRect(strip.left(), y - fm.ascent(), strip.width(), fm.height()), Qt::AlignHCenter,
               QString(ch));
    y += fm.height();
  }
}

}  // namespace zelvo
