/*
 * Shows a text in a frameless window placed from its anchor's position on the screen. The text is
 * kept as given and turned into HTML for the label, and each change of text, width or line height
 * fits the window to its content again. popUp works out the place only when called, so an anchor
 * that moves later leaves the tip behind.
 */
#include "ui/common/tip_popup.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/common/theme.h"

namespace korvel::ui {

TipPopup::TipPopup(QWidget *anchor)
    : QFrame(anchor, Qt::ToolTip | Qt::FramelessWindowHint), anchor_(anchor), label_(new QLabel(this)) {
  setObjectName(QStringLiteral("Popover"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setStyleSheet(QStringLiteral("QFrame#Popover { background: %1; border: 1px solid %2; border-radius: 6px; }"
                               "QLabel { font-size: 12px; color: %3; }")
                    .arg(theme::css(theme::kPopover), theme::css(theme::kBorder), theme::css(theme::kPopoverText)));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(9, 6, 9, 6);
  label_->setWordWrap(true);
  label_->setTextFormat(Qt::RichText);
  layout->addWidget(label_);
}

void TipPopup::setText(const QString &text) {
  text_ = text;
  // Escaping must come first, or the tags and spaces added below would be escaped too.
  QString html = text.toHtmlEscaped();
  html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
  html.replace(QStringLiteral("   "), QStringLiteral("&nbsp;&nbsp;&nbsp;"));
  // The text goes in last, so a "%1" inside it is not taken for a placeholder.
  label_->setText(QStringLiteral("<div style=\"line-height: %1%;\">%2</div>").arg(qRound(lineHeight_ * 100)).arg(html));
  adjustSize();
}

QString TipPopup::text() const { return text_; }

void TipPopup::setMaxTextWidth(int width) {
  label_->setMaximumWidth(width);
  adjustSize();
}

void TipPopup::setLineHeight(double factor) {
  lineHeight_ = factor;
  setText(text_);
}

void TipPopup::popUp() {
  if (!anchor_) return;
  adjustSize();
  QPoint below = anchor_->mapToGlobal(QPoint(0, anchor_->height() + 6));
  QRect area = anchor_->screen() ? anchor_->screen()->availableGeometry() : QRect();
  QPoint at = below;
  if (area.isValid()) {
    if (at.y() + height() > area.bottom()) at.setY(anchor_->mapToGlobal(QPoint(0, 0)).y() - height() - 6);
    // The inner max keeps the clamp's bounds in order when the tip is wider than the screen; it
    // then starts at the left edge.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
  }
  move(at);
  show();
  raise();
}

}  // namespace korvel::ui
