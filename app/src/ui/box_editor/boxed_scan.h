// A raw's scan with boxes drawn over it (box_overlay.h), without handles,
// on a layer above the picture: a thumbnail of the Frames step, or the
// versions of a frame's box that a question asks between. The scan keeps
// its aspect ratio, centred in the widget; the boxes are asked for at each
// paint, so that a refresh shows them as they are.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "ui/box_editor/box_overlay.h"

namespace korvel {
class Roll;
}

namespace korvel::ui {

class ScanImage;

class BoxedScan : public QWidget {
  Q_OBJECT

 public:
  using Boxes = std::function<std::vector<BoxOverlay>()>;
  // The scan of raw `frame`, `size` pixels on its long side.
  BoxedScan(Roll &roll, int frame, int size, Boxes boxes, QWidget *parent = nullptr);

  void refresh();
  int frame() const { return frame_; }
  ScanImage *image() const { return image_; }
  std::vector<BoxOverlay> boxes() const { return boxes_(); }
  // Where the picture lies in the widget.
  QRectF pictureRect() const;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  class Layer;

  Roll &roll_;
  int frame_;
  Boxes boxes_;
  ScanImage *image_;
  QWidget *layer_;
};

}  // namespace korvel::ui
