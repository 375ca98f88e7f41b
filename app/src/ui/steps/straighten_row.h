// The straighten row of the Frames step: turn buttons a tenth of a degree
// either way, a slider from -15° to +15° in tenths, and the angle as text
// (a double click sets it to 0°).
#pragma once

#include <QWidget>
#include <functional>

class QPushButton;

namespace korvel::ui {

class TrackSlider;
class ValueLabel;

class StraightenRow : public QWidget {
  Q_OBJECT

 public:
  StraightenRow(double angle, std::function<void(double)> onChange, QWidget *parent = nullptr);

  void setAngle(double angle);
  double angle() const { return angle_; }
  // "0°", "+1.5°", "-1.5°"
  static QString angleText(double angle);

  TrackSlider *slider() const { return slider_; }
  ValueLabel *value() const { return value_; }
  QPushButton *left() const { return left_; }
  QPushButton *right() const { return right_; }

 private:
  double angle_;
  std::function<void(double)> onChange_;
  QPushButton *left_;
  TrackSlider *slider_;
  QPushButton *right_;
  ValueLabel *value_;
};

}  // namespace korvel::ui
