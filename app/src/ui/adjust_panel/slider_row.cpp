/*
 * Lays out one colour slider and turns its controls into two signals. The minus and plus buttons
 * emit step() with a relative change; the track and a double-click on the value emit set() with an
 * absolute one. The row changes no edit itself: the owner passes the resulting state to
 * setState(), which updates the display and keeps the value and enabled flag that the handlers
 * check.
 */
#include "ui/adjust_panel/slider_row.h"

#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "ui/common/buttons.h"
#include "ui/common/icons.h"
#include "ui/common/theme.h"
#include "ui/common/track_slider.h"
#include "ui/common/value_label.h"

namespace korvel::ui {
namespace {

QPushButton *stepButton(char16_t glyph, QColor tint, const QString &tooltip) {
  QPushButton *button = makeButton(QString(), Look::Ghost, Size::Icon);
  button->setFixedSize(24, 24);
  button->setIcon(icons::icon(glyph, 16, tint));
  button->setIconSize(QSize(16, 16));
  button->setToolTip(tooltip);
  return button;
}

}  // namespace

QString SliderRow::keyOf(const QString &id) {
  static const QHash<QString, QString> keys{{QStringLiteral("cr"), QStringLiteral("R")},
                                            {QStringLiteral("mg"), QStringLiteral("G")},
                                            {QStringLiteral("yb"), QStringLiteral("B")},
                                            {QStringLiteral("dn"), QStringLiteral("D")},
                                            {QStringLiteral("ct"), QStringLiteral("C")},
                                            {QStringLiteral("sat"), QStringLiteral("S")}};
  // An unknown id gives an empty text.
  return keys.value(id);
}

QString SliderRow::valueText(std::optional<int> value) {
  if (!value) return QStringLiteral("\u2014");
  if (*value > 0) return QStringLiteral("+") + QString::number(*value);
  return QString::number(*value);
}

SliderRow::SliderRow(const Slider &slider, QWidget *parent)
    : QWidget(parent), slider_(slider),
      minus_(stepButton(icons::kMinus,
                        slider.lowColour ? QColor::fromRgb(*slider.lowColour) : theme::colour(theme::kForeground),
                        slider.low + QStringLiteral(" (\u21E7") + keyOf(slider.id) + QStringLiteral(")"))),
      track_(new TrackSlider(-slider.limit, slider.limit)),
      plus_(stepButton(icons::kPlus,
                       slider.highColour ? QColor::fromRgb(*slider.highColour) : theme::colour(theme::kForeground),
                       slider.high + QStringLiteral(" (") + keyOf(slider.id) + QStringLiteral(")"))),
      value_(new ValueLabel(30, QStringLiteral("Double-click for 0"))), fade_(new QGraphicsOpacityEffect(this)) {
  setFixedHeight(30);
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  auto *label = new QLabel(slider.label);
  label->setFixedWidth(66);
  layout->addWidget(label);
  layout->addWidget(minus_);
  layout->addWidget(track_, 1);
  layout->addWidget(plus_);
  layout->addWidget(value_);
  // A gradient needs both end colours; a slider that lacks one gets none, and the button at that
  // end takes the foreground colour.
  if (slider.lowColour && slider.highColour)
    track_->setGradient(QColor::fromRgb(*slider.lowColour), QColor::fromRgb(*slider.highColour));
  // An enabled effect makes Qt draw the row through an offscreen pixmap, so it is switched on only
  // while the row is dimmed.
  fade_->setEnabled(false);
  setGraphicsEffect(fade_);

  connect(minus_, &QPushButton::clicked, this, [this] { emit step(-1); });
  connect(plus_, &QPushButton::clicked, this, [this] { emit step(1); });
  connect(track_, &TrackSlider::moved, this, [this](int position) {
    if (!enabled_) return;
    // A position equal to the shared value would change nothing and is not sent. When the frames
    // differ there is no shared value, so any position is sent and makes them equal.
    if (!shown_ || position != *shown_) emit set(position);
  });
  connect(value_, &ValueLabel::doubleClicked, this, [this] {
    if (enabled_) emit set(0);
  });
}

void SliderRow::setState(std::optional<int> value, int currentClicks, bool enabled) {
  // Stored before the track is moved below, because its handler compares positions with them.
  shown_ = value;
  enabled_ = enabled;
  int limit = slider_.limit;
  bool differ = !value.has_value();
  // A button is disabled when one more click would leave the range: with a limit of 20, a value of
  // 20 disables plus, while minus would give 19 and stays on. When the frames differ both stay on,
  // as the panel clamps each frame by itself.
  minus_->setEnabled(enabled && (differ || std::abs(*value - 1) <= limit));
  plus_->setEnabled(enabled && (differ || std::abs(*value + 1) <= limit));
  track_->setEnabled(enabled);
  // Without a shared value the handle rests at the current frame's clicks, while the label shows
  // the dash.
  int position = value.value_or(currentClicks);
  if (track_->value() != position) track_->setValue(position);
  value_->show(valueText(value), differ);
  fade_->setOpacity(enabled ? 1.0 : 0.45);
  fade_->setEnabled(!enabled);
}

double SliderRow::opacity() const { return enabled_ ? 1.0 : fade_->opacity(); }

}  // namespace korvel::ui
