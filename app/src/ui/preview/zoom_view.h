// A zoom-and-pan viewer around one element: the wheel zooms from the fitted
// size up to four times about the pointer, and a drag pans while panning is
// on. The element is laid out at the view's size times the zoom.
#pragma once

#include <QPointF>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace korvel::ui {

class ZoomView : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kMaxZoom = 4.0;

  explicit ZoomView(QWidget *content, QWidget *parent = nullptr);

  void setPanning(bool on);
  bool panning() const { return panning_; }
  double zoom() const { return zoom_; }
  // Zooms by a factor about a point of the view.
  void zoomAbout(double factor, QPointF at);
  void resetZoom();
  QWidget *content() const { return content_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;
  void wheelEvent(QWheelEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;

 private:
  void place();

  QPointer<QWidget> content_;
  double zoom_ = 1.0;
  QPointF offset_;  // top left of the content in the view
  bool panning_ = true;
  std::optional<QPointF> grab_;
};

}  // namespace korvel::ui
