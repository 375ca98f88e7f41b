// One colour slider of the Adjust panel: its label, a minus button, the
// slider over the clicks from -limit to +limit, a plus button and the value
// that the picked frames share ("—" when they differ).
#pragma once

#include <QWidget>
#include <optional>

#include "edit/slider.h"

class QGraphicsOpacityEffect;
class QLabel;
class QPushButton;

namespace korvel::ui {

class TrackSlider;
class ValueLabel;

class SliderRow : public QWidget {
  Q_OBJECT

 public:
  // The keyboard key of a slider's Adjust-step shortcut: R, G, B, D, C, S.
  static QString keyOf(const QString &id);

  explicit SliderRow(const Slider &slider, QWidget *parent = nullptr);

  // The picked frames' shared clicks (none when they differ), the current
  // frame's clicks, and whether the engine's colour can be adjusted.
  void setState(std::optional<int> value, int currentClicks, bool enabled);

  // "0", "+3", "-3" or "—".
  static QString valueText(std::optional<int> value);

  const Slider &slider() const { return slider_; }
  QPushButton *minus() const { return minus_; }
  QPushButton *plus() const { return plus_; }
  TrackSlider *track() const { return track_; }
  ValueLabel *value() const { return value_; }
  bool rowEnabled() const { return enabled_; }
  double opacity() const;

 signals:
  // Every picked frame's clicks become `value`.
  void set(int value);
  // Every picked frame's clicks move by `delta`.
  void step(int delta);

 private:
  Slider slider_;
  std::optional<int> shown_;
  bool enabled_ = true;
  QPushButton *minus_;
  TrackSlider *track_;
  QPushButton *plus_;
  ValueLabel *value_;
  QGraphicsOpacityEffect *fade_;
};

}  // namespace korvel::ui
