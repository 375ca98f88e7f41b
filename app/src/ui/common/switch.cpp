/*
 * Paints a two-state button by hand from the checked and enabled state that QAbstractButton keeps;
 * clicks and toggling stay with that base class.
 */
#include "ui/common/switch.h"

#include <QPainter>

#include "ui/common/theme.h"

namespace korvel::ui {

Switch::Switch(QWidget *parent) : QAbstractButton(parent) {
  setCheckable(true);
  setFixedSize(36, 20);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
}

void Switch::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (!isEnabled()) painter.setOpacity(0.45);
  painter.setPen(Qt::NoPen);
  painter.setBrush(theme::colour(isChecked() ? theme::kPrimary : theme::kInput));
  painter.drawRoundedRect(QRectF(0, 0, 36, 20), 10, 10);
  painter.setBrush(theme::colour(isChecked() ? theme::kPrimaryText : theme::kForeground));
  // The thumb is 16 wide, so both ends keep a gap of 2: 18 + 16 = 34 of 36.
  double x = isChecked() ? 18 : 2;
  painter.drawEllipse(QRectF(x, 2, 16, 16));
}

}  // namespace korvel::ui
