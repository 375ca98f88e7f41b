/*
 * Stacks a transparent layer of boxes over a scan image. The layer fetches the boxes through the
 * owner's callback each time it paints, and both children take their place from pictureRect(), so
 * the boxes line up with the picture.
 */
#include "ui/box_editor/boxed_scan.h"

#include <QPainter>

#include "roll/roll.h"
#include "ui/preview/scan_image.h"

namespace korvel::ui {

class BoxedScan::Layer : public QWidget {
 public:
  explicit Layer(BoxedScan *owner) : QWidget(owner), owner_(owner) {
    // Pointer events pass through to the widget beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
  }

 protected:
  void paintEvent(QPaintEvent *) override {
    QPainter painter(this);
    QRectF picture = owner_->pictureRect();
    painter.translate(picture.topLeft());
    for (const BoxOverlay &box : owner_->boxes()) box.paint(painter, picture.size());
  }

 private:
  BoxedScan *owner_;
};

BoxedScan::BoxedScan(Roll &roll, int frame, int size, Boxes boxes, QWidget *parent)
    : QWidget(parent), roll_(roll), frame_(frame), boxes_(std::move(boxes)),
      image_(new ScanImage(roll, frame, size, this)) {
  layer_ = new Layer(this);
}

void BoxedScan::refresh() {
  // The roll may be another one now, with a raw of its own at this place.
  image_->setRequest(frame_, image_->size());
  // Repainting is enough to show changed boxes, as the layer keeps no copy of them.
  layer_->update();
}

QRectF BoxedScan::pictureRect() const {
  const std::vector<Scan> &scans = roll_.scans();
  const Scan *scan = frame_ >= 0 && frame_ < static_cast<int>(scans.size()) ? &scans[static_cast<std::size_t>(frame_)]
                                                                             : nullptr;
  // Without a scan of known height the shape falls back to 3:2, so a 300 by 300 widget gets a
  // picture of 300 by 200, 50 down from the top.
  double s = scan && scan->h > 0 ? double(scan->w) / double(scan->h) : 1.5;
  double w = width(), h = height();
  if (w / h > s) w = h * s;
  else h = w / s;
  return QRectF((width() - w) / 2, (height() - h) / 2, w, h);
}

void BoxedScan::resizeEvent(QResizeEvent *) {
  image_->setGeometry(pictureRect().toRect());
  layer_->setGeometry(rect());
  layer_->raise();
}

}  // namespace korvel::ui
