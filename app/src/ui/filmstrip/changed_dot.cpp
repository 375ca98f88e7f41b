#include "ui/filmstrip/changed_dot.h"

#include <QPainter>

#include "ui/common/theme.h"

namespace korvel::ui {

ChangedDot::ChangedDot(const QString &text, QWidget *parent) : QWidget(parent) {
  // A little larger than the dot, so that the pointer finds it.
  setFixedSize(11, 11);
  setToolTip(text);
}

void ChangedDot::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(theme::colour(theme::kPrimary));
  painter.drawEllipse(QPointF(5.5, 5.5), 3.5, 3.5);
}

}  // namespace korvel::ui
