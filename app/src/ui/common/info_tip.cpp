/*
 * Paints a ringed letter in a fixed square and leaves the showing of its text to a HoverTip.
 */
#include "ui/common/info_tip.h"

#include <QPainter>

#include "ui/common/theme.h"

namespace korvel::ui {

InfoTip::InfoTip(const QString &text, bool warning, QWidget *parent) : QWidget(parent), warning_(warning) {
  setFixedSize(16, 16);
  HoverTip::Options options;
  options.cursor = Qt::WhatsThisCursor;
  options.waitMs = 150;
  options.maxWidth = 260;
  // Reads tip_ only when a click runs it, by which time the assignment below has been made.
  options.onTap = [this] {
    if (tip_->isOpen()) tip_->close();
    else tip_->open();
  };
  tip_ = new HoverTip(this, text, std::move(options));
}

void InfoTip::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QColor colour = theme::colour(warning_ ? theme::kDestructive : theme::kMutedText);
  painter.setPen(QPen(colour, 1.2));
  painter.setBrush(Qt::NoBrush);
  // Inset by half the 1.2 stroke: 0.6 + 14.8 + 0.6 = 16, so the ring's outer edge just meets the
  // widget's.
  painter.drawEllipse(QRectF(0.6, 0.6, 14.8, 14.8));
  QFont font = this->font();
  font.setPixelSize(10);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, warning_ ? QStringLiteral("!") : QStringLiteral("i"));
}

}  // namespace korvel::ui
