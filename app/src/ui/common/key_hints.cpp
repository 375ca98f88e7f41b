/*
 * Paints a row of key caps with their texts and puts beside it an icon whose tooltip spells the
 * hints out. The line owns the list of hints: the tooltip text is built from it, so the line has
 * to be updated first. Measuring and painting are separate passes that use the same fonts and gap
 * constants, and they must stay in step, or hints would be cut off or dropped although they fit.
 */
#include "ui/common/key_hints.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "ui/common/hover_tip.h"
#include "ui/common/icons.h"
#include "ui/common/modifiers.h"
#include "ui/common/theme.h"

namespace korvel::ui {
namespace {

constexpr int kLineHeight = 22;
constexpr int kHintGap = 16;
constexpr int kCapPadX = 5;
constexpr int kCapPadY = 3;
constexpr int kCapMinWidth = 18;
constexpr int kAfterCap = 3;
constexpr int kBeforeText = 3;

}  // namespace

HintLine::HintLine(QWidget *parent) : QWidget(parent) {
  setFixedHeight(kLineHeight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HintLine::setHints(Hints hints) {
  hints_ = std::move(hints);
  update();
}

QFont HintLine::capFont() const {
  QFont f = font();
  f.setPixelSize(11);
  f.setWeight(QFont::Medium);
  return f;
}

QFont HintLine::textFont() const {
  QFont f = font();
  f.setPixelSize(11);
  f.setWeight(QFont::Normal);
  return f;
}

int HintLine::capWidth(const QString &key) const {
  // A short key still gets a cap of 18; a name 30 wide gets 30 + 2 × 5 = 40.
  return std::max(kCapMinWidth, QFontMetrics(capFont()).horizontalAdvance(key) + 2 * kCapPadX);
}

int HintLine::hintWidth(const Hint &hint) const {
  int width = 0;
  for (const QString &key : hint.keys) width += capWidth(key) + kAfterCap;
  // Two caps of 18 and a text 40 wide make 2 × (18 + 3) + 3 + 40 = 85. The gap between hints is
  // not counted here.
  return width + kBeforeText + QFontMetrics(textFont()).horizontalAdvance(hint.text);
}

int HintLine::visibleCount() const {
  // The hints flow like a wrapping row: the first always starts the line, the
  // rest follow while they fit; the first that does not fit and all after it
  // fall on lines below the visible one.
  int x = 0;
  int count = 0;
  for (const Hint &hint : hints_) {
    int w = hintWidth(hint);
    // With a width of 200 and hints of 90, 80 and 40: the second ends at 90 + 16 + 80 = 186 and
    // fits, the third would end at 242, so the count is 2. The first is counted even when it is
    // wider than the line.
    if (count > 0 && x + kHintGap + w > width()) break;
    x += (count > 0 ? kHintGap : 0) + w;
    ++count;
  }
  return count;
}

void HintLine::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QFontMetrics capMetrics(capFont());
  int capHeight = capMetrics.height() + 2 * kCapPadY;
  int capTop = (kLineHeight - capHeight) / 2;
  int shown = visibleCount();
  int x = 0;
  for (int i = 0; i < shown; ++i) {
    const Hint &hint = hints_[static_cast<std::size_t>(i)];
    if (i > 0) x += kHintGap;
    painter.setFont(capFont());
    for (const QString &key : hint.keys) {
      // The half-pixel shift puts the 1-wide border on whole pixels; the size is one less so that
      // the border stays within the cap's width and height.
      QRectF cap(x + 0.5, capTop + 0.5, capWidth(key) - 1, capHeight - 1);
      painter.setPen(QPen(theme::colour(theme::kBorder), 1));
      painter.setBrush(theme::colour(theme::kMuted));
      painter.drawRoundedRect(cap, 4, 4);
      painter.setPen(theme::colour(theme::kForeground));
      painter.drawText(cap, Qt::AlignCenter, key);
      // These steps of x must add up to hintWidth(), which visibleCount() relies on.
      x += capWidth(key) + kAfterCap;
    }
    x += kBeforeText;
    painter.setFont(textFont());
    painter.setPen(theme::colour(theme::kMutedText));
    int textWidth = QFontMetrics(textFont()).horizontalAdvance(hint.text);
    painter.drawText(QRect(x, 0, textWidth + 1, kLineHeight), Qt::AlignVCenter | Qt::AlignLeft, hint.text);
    x += textWidth;
  }
}

KeyHints::KeyHints(QWidget *parent) : QWidget(parent), icon_(new QLabel(this)), line_(new HintLine(this)) {
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  icon_->setPixmap(icons::pixmap(icons::kKeyboard, 16, theme::colour(theme::kMutedText)));
  icon_->setFixedSize(16, 16);
  HoverTip::Options options;
  options.cursor = Qt::WhatsThisCursor;
  options.waitMs = 150;
  options.lineHeight = 1.6;
  // tooltipText() reads line_, which the initialiser list has already created; with no hints set
  // yet, it gives just the fixed ones.
  tip_ = new HoverTip(icon_, tooltipText(), std::move(options));
  layout->addWidget(icon_, 0, Qt::AlignVCenter);
  layout->addSpacing(12);
  layout->addWidget(line_, 1, Qt::AlignVCenter);
}

Hints KeyHints::fixedHints() {
  // Off the Mac this becomes "Ctrl".
  const QString mod = keyNames(QStringLiteral("\u2318"));
  return {{{mod, QStringLiteral("\u21A9")}, QStringLiteral("the button at the bottom right")},
          {{mod, QStringLiteral("O")}, QStringLiteral("open a folder")}};
}

void KeyHints::setHints(const Hints &hints) {
  // Must come before the tooltip's update, which reads the hints back from the line.
  line_->setHints(hints);
  tip_->setContent(tooltipText());
}

QString KeyHints::tooltipText() const {
  QStringList lines;
  // Goes through all the hints, including those the line has no room to paint.
  for (const Hint &hint : line_->hints()) lines << hintLine(hint);
  for (const Hint &hint : fixedHints()) lines << hintLine(hint);
  return lines.join('\n');
}

}  // namespace korvel::ui
