// One frame's scan, as large as the stage allows, with its crop box: drag
// inside to move it, an edge or corner to resize it, the knob above it to turn
// it, or outside it to draw a new one. A drag works on a private copy of the
// box and hands the result to the roll once, when it ends.
#pragma once

#include <QWidget>
#include <optional>

#include "roll/box.h"
#include "ui/box_editor/box_geometry.h"

namespace korvel {
class Roll;
}

namespace korvel::ui {

class ScanImage;

class BoxEditor : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMargin = 36;

  BoxEditor(Roll &roll, int frame, QWidget *parent = nullptr);

  int frame() const { return frame_; }
  // The box shown: the one being dragged, else the roll's.
  Box shownBox() const;
  const std::optional<Box> &pendingBox() const { return pending_; }
  // The picture's place in the editor.
  QRectF pictureRect() const;
  // The size of the scan preview asked for.
  int pictureSize() const;
  Qt::CursorShape hoverCursor() const { return hover_; }
  ScanImage *scanImage() const { return image_; }

  // Roll changes: repaint with the roll's box.
  void refresh();

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  bool event(QEvent *event) override;

 private:
  void layoutPicture();
  QPointF toPicture(QPointF widgetPoint) const;
  void finishDrag();

  Roll &roll_;
  int frame_;
  ScanImage *image_;
  QWidget *overlay_;
  std::optional<Box> pending_;
  std::optional<BoxDrag> drag_;
  std::optional<QPointF> pressedAt_;
  Qt::CursorShape hover_ = Qt::CrossCursor;
};

}  // namespace korvel::ui
