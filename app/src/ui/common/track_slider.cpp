/*
 * Maps between whole steps and horizontal positions, and draws the track and thumb from that
 * mapping. Mouse events go through follow, which updates the value and emits moved, while setValue
 * changes the value silently, so a model can write back without causing a loop.
 */
#include "ui/common/track_slider.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ui/common/theme.h"

namespace korvel::ui {

// The maximum is raised to at least one step above the minimum, so positionOf never divides by
// zero.
TrackSlider::TrackSlider(int minimum, int maximum, QWidget *parent)
    : QWidget(parent), minimum_(minimum), maximum_(std::max(minimum + 1, maximum)), value_(minimum) {
  setMinimumWidth(60);
  setFixedHeight(24);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::NoFocus);
  // Starts at 0 where the range holds it, else at the nearer end: -100 to 100 starts at 0, 10 to
  // 50 at 10.
  value_ = std::clamp(0, minimum_, maximum_);
}

void TrackSlider::setValue(int value) {
  value = std::clamp(value, minimum_, maximum_);
  if (value == value_) return;
  value_ = value;
  update();
}

void TrackSlider::setGradient(QColor low, QColor high) {
  gradient_ = std::make_pair(low, high);
  update();
}

double TrackSlider::positionOf(int value) const {
  double span = std::max(1.0, width() - 2 * kInset);
  // At width 216 the span is 200, so in a range of -100 to 100 the value 50 sits at 8 + 200 * 150
  // / 200 = 158; valueAt(158) gives 50 back.
  return kInset + span * (value - minimum_) / double(maximum_ - minimum_);
}

int TrackSlider::valueAt(double x) const {
  double span = std::max(1.0, width() - 2 * kInset);
  double fraction = std::clamp((x - kInset) / span, 0.0, 1.0);
  return static_cast<int>(std::lround(minimum_ + fraction * (maximum_ - minimum_)));
}

void TrackSlider::follow(double x) {
  int v = valueAt(x);
  if (v != value_) {
    value_ = v;
    update();
  }
  // Emitted even when the step is unchanged, and after value_ is set, so a receiver that reads
  // value() sees the new step.
  emit moved(v);
}

void TrackSlider::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton || !isEnabled()) return QWidget::mousePressEvent(event);
  dragging_ = true;
  follow(event->position().x());
}

void TrackSlider::mouseMoveEvent(QMouseEvent *event) {
  if (dragging_) follow(event->position().x());
}

void TrackSlider::mouseReleaseEvent(QMouseEvent *event) {
  if (dragging_ && event->button() == Qt::LeftButton) dragging_ = false;
}

void TrackSlider::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  double mid = height() / 2.0;
  double left = kInset, right = width() - kInset;
  double thumb = positionOf(value_);
  painter.setPen(Qt::NoPen);
  if (gradient_) {
    // A 4-point strip, inset 6 points at both ends, under a transparent track.
    QColor low = gradient_->first, high = gradient_->second;
    low.setAlphaF(0.85);
    high.setAlphaF(0.85);
    QLinearGradient strip(6, 0, width() - 6, 0);
    strip.setColorAt(0, low);
    strip.setColorAt(0.5, theme::colour(theme::kMuted));
    strip.setColorAt(1, high);
    painter.setBrush(strip);
    painter.drawRoundedRect(QRectF(6, mid - 2, width() - 12, 4), 2, 2);
  } else {
    painter.setBrush(theme::colour(theme::kMutedText));
    painter.drawRoundedRect(QRectF(left, mid - 1.5, thumb - left, 3), 1.5, 1.5);
    painter.setBrush(theme::colour(theme::kMuted));
    painter.drawRoundedRect(QRectF(thumb, mid - 1.5, right - thumb, 3), 1.5, 1.5);
  }
  painter.setBrush(theme::colour(theme::kForeground));
  painter.setPen(QPen(theme::colour(theme::kBackground), 1.5));
  // Radius 7 plus half the 1.5 pen is 7.75, which fits inside the inset of 8 at either end.
  painter.drawEllipse(QPointF(thumb, mid), 7, 7);
}

}  // namespace korvel::ui
