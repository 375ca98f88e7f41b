/*
 * Offers an angle by buttons, slider and double click, and reports each wish through onChange_
 * without storing it. The loop closes when the owner answers with setAngle(), which stores the
 * angle, moves the slider if needed and writes the text. Until then angle_ keeps its old value,
 * and the next button step starts from that.
 */
#include "ui/steps/straighten_row.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "common/fixed_text.h"
#include "ui/common/buttons.h"
#include "ui/common/icons.h"
#include "ui/common/theme.h"
#include "ui/common/track_slider.h"
#include "ui/common/value_label.h"

namespace korvel::ui {
namespace {

QPushButton *turnButton(char16_t glyph, const QString &tooltip) {
  QPushButton *button = makeButton(QString(), Look::Ghost, Size::Icon);
  button->setFixedSize(24, 24);
  button->setIcon(icons::icon(glyph, 16, theme::colour(theme::kForeground)));
  button->setIconSize(QSize(16, 16));
  button->setToolTip(tooltip);
  return button;
}

// Clamping first keeps the position within the slider's range, so 20 gives 150. The rest is
// rounded to the nearest tenth: 1.26 becomes 12.6 and then 13.
int sliderPosition(double angle) { return static_cast<int>(std::lround(std::clamp(angle, -15.0, 15.0) * 10)); }

}  // namespace

StraightenRow::StraightenRow(double angle, std::function<void(double)> onChange, QWidget *parent)
    : QWidget(parent), angle_(angle), onChange_(std::move(onChange)),
      left_(turnButton(icons::kTurnLeft, QStringLiteral("Turn left 0.1\u00B0 ( [ , with Shift 1\u00B0 )"))),
      slider_(new TrackSlider(-150, 150)),
      right_(turnButton(icons::kTurnRight, QStringLiteral("Turn right 0.1\u00B0 ( ] , with Shift 1\u00B0 )"))),
      value_(new ValueLabel(40, QStringLiteral("Double-click for 0\u00B0"))) {
  setFixedHeight(30);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(new QLabel(QStringLiteral("Straighten")));
  layout->addSpacing(4);
  layout->addWidget(left_);
  layout->addWidget(slider_, 1);
  layout->addWidget(right_);
  layout->addWidget(value_);

  connect(left_, &QPushButton::clicked, this, [this] { onChange_(angle_ - 0.1); });
  connect(right_, &QPushButton::clicked, this, [this] { onChange_(angle_ + 0.1); });
  connect(slider_, &TrackSlider::moved, this, [this](int tenths) {
    double v = tenths / 10.0;  // the value rounded to one decimal
    // A move that ends on the present angle reports nothing. The comparison is exact, so at 1.26
    // the position 13 still counts as a change, to 1.3.
    if (v != angle_) onChange_(v);
  });
  connect(value_, &ValueLabel::doubleClicked, this, [this] { onChange_(0.0); });
  slider_->setValue(sliderPosition(angle_));
  setAngle(angle_);
}

QString StraightenRow::angleText(double angle) {
  // An exact zero is shown without sign or decimal. Below, the plus is added by hand, while a
  // minus comes with toFixed().
  if (angle == 0) return QStringLiteral("0\u00B0");
  return (angle > 0 ? QStringLiteral("+") : QString()) + toFixed(angle, 1) + QStringLiteral("\u00B0");
}

void StraightenRow::setAngle(double angle) {
  angle_ = angle;
  // The slider follows the angle only when they differ, so a drag in
  // progress is not fought over.
  if (std::abs(slider_->value() / 10.0 - std::clamp(angle, -15.0, 15.0)) > 0.001)
    slider_->setValue(sliderPosition(angle));
  // The text takes the angle unclamped: at 20 it reads +20.0° while the slider rests at its end.
  value_->show(angleText(angle), angle == 0);
}

}  // namespace korvel::ui
