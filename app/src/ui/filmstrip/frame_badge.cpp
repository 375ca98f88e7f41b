/*
 * Paints a number on a rounded box that sizes itself to the text. No layout is relied on for the
 * size, so the constructor and set() both resize to sizeHint().
 */
#include "ui/filmstrip/frame_badge.h"

#include <QPainter>

#include "ui/common/theme.h"

namespace korvel::ui {

FrameBadge::FrameBadge(int number, bool on, QWidget *parent) : QWidget(parent), number_(number), on_(on) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  resize(sizeHint());
}

// An unchanged badge is left alone, which spares a repaint on each refresh of the strip.
void FrameBadge::set(int number, bool on) {
  if (number == number_ && on == on_) return;
  number_ = number;
  on_ = on;
  resize(sizeHint());
  update();
}

QFont FrameBadge::badgeFont() const {
  QFont f = font();
  f.setPixelSize(10);
  f.setWeight(QFont::DemiBold);
  return f;
}

QSize FrameBadge::sizeHint() const {
  QFontMetrics metrics(badgeFont());
  // Short numbers share a width of 18: a text 6 wide gives 18, one 20 wide gives 30.
  return {std::max(18, metrics.horizontalAdvance(QString::number(number_)) + 10), metrics.height() + 4};
}

void FrameBadge::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(on_ ? theme::colour(theme::kPrimary) : QColor(0, 0, 0, 0xB0));
  painter.drawRoundedRect(QRectF(rect()), 4, 4);
  painter.setFont(badgeFont());
  painter.setPen(on_ ? theme::colour(theme::kPrimaryText) : QColor(Qt::white));
  painter.drawText(rect(), Qt::AlignCenter, QString::number(number_));
}

}  // namespace korvel::ui
