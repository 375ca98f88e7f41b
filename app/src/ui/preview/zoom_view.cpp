/*
 * Lays one child widget out at the zoomed size and shifts it by an offset. The wheel and a double
 * click change the zoom through zoomAbout(), a drag changes the offset, and both end in place(),
 * which brings the offset into range and sets the child's geometry. A drag lasts from press to
 * release and is held in grab_.
 */
#include "ui/preview/zoom_view.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <cmath>

namespace korvel::ui {

ZoomView::ZoomView(QWidget *content, QWidget *parent) : QWidget(parent), content_(content) {
  content_->setParent(this);
  setCursor(Qt::OpenHandCursor);
}

void ZoomView::setPanning(bool on) {
  panning_ = on;
  grab_.reset();
  setCursor(on ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void ZoomView::resetZoom() {
  zoom_ = 1.0;
  offset_ = {};
  place();
}

void ZoomView::zoomAbout(double factor, QPointF at) {
  double zoom = std::clamp(zoom_ * factor, 1.0, kMaxZoom);
  if (zoom == zoom_) return;
  // Keep the point under the pointer where it is.
  QPointF inContent = (at - offset_) / zoom_;
  // Doubling from zoom 1 about (100, 50) gives the offset (100, 50) - (200, 100) = (-100, -50), so
  // that point stays put.
  zoom_ = zoom;
  offset_ = at - inContent * zoom_;
  place();
}

void ZoomView::place() {
  if (!content_) return;
  QSizeF size = QSizeF(this->size()) * zoom_;
  // The content always covers the view once zoomed; unzoomed it fills it.
  double minX = width() - size.width(), minY = height() - size.height();
  // In a view 800 wide at zoom 2, minX is 800 - 1600 = -800, so x stays within -800 to 0.
  offset_.setX(std::clamp(offset_.x(), std::min(minX, 0.0), 0.0));
  offset_.setY(std::clamp(offset_.y(), std::min(minY, 0.0), 0.0));
  if (zoom_ == 1.0) offset_ = {};
  content_->setGeometry(QRectF(offset_, size).toRect());
}

void ZoomView::resizeEvent(QResizeEvent *) { place(); }

void ZoomView::wheelEvent(QWheelEvent *event) {
  // One wheel notch is 120, a factor of 1.2; finer wheels give fractions of a step.
  double steps = event->angleDelta().y() / 120.0;
  if (steps == 0) return;
  zoomAbout(std::pow(1.2, steps), event->position());
}

void ZoomView::mousePressEvent(QMouseEvent *event) {
  if (panning_ && event->button() == Qt::LeftButton) {
    grab_ = event->position();
    setCursor(Qt::ClosedHandCursor);
  }
}

void ZoomView::mouseMoveEvent(QMouseEvent *event) {
  if (!grab_) return;
  // Moves are taken from the last position, so a drag past the edge turns back at once.
  offset_ += event->position() - *grab_;
  grab_ = event->position();
  place();
}

void ZoomView::mouseReleaseEvent(QMouseEvent *) {
  if (!grab_) return;
  grab_.reset();
  setCursor(panning_ ? Qt::OpenHandCursor : Qt::ArrowCursor);
}

void ZoomView::mouseDoubleClickEvent(QMouseEvent *event) {
  if (!panning_) return;
  if (zoom_ > 1.0) resetZoom();
  else zoomAbout(2.0, event->position());
}

}  // namespace korvel::ui
