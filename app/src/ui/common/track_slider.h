// A horizontal slider over whole steps from `minimum` to `maximum`. A press
// or drag moves the thumb to the pointer and reports the step nearest to it;
// setting the value from the model reports nothing. Its track is plain (the
// muted text colour left of the thumb, the muted colour right of it) or a
// gradient strip between two colours.
#pragma once

#include <QColor>
#include <QWidget>
#include <optional>

namespace korvel::ui {

class TrackSlider : public QWidget {
  Q_OBJECT

 public:
  TrackSlider(int minimum, int maximum, QWidget *parent = nullptr);

  int minimum() const { return minimum_; }
  int maximum() const { return maximum_; }
  int value() const { return value_; }
  // Moves the thumb without reporting.
  void setValue(int value);
  // A strip from `low` through the muted colour to `high`, each at 85%.
  void setGradient(QColor low, QColor high);
  bool hasGradient() const { return gradient_.has_value(); }

  // The step at a horizontal position in the widget.
  int valueAt(double x) const;
  // The horizontal centre of the thumb for a step.
  double positionOf(int value) const;

  QSize sizeHint() const override { return {120, 24}; }

 signals:
  // The user moved the thumb to this step.
  void moved(int value);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  static constexpr double kInset = 8;
  void follow(double x);

  int minimum_;
  int maximum_;
  int value_;
  bool dragging_ = false;
  std::optional<std::pair<QColor, QColor>> gradient_;
};

}  // namespace korvel::ui
