/*
 * Lays out a label, an optional mark and a control in one line, and fades the whole line through a
 * graphics effect when the row is disabled.
 */
#include "ui/common/panel_row.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>

#include "ui/common/info_tip.h"

namespace korvel::ui {

PanelRow::PanelRow(const QString &label, const std::optional<QString> &help, QWidget *trailing, QWidget *parent)
    : QWidget(parent), label_(new QLabel(label)), trailing_(trailing), fade_(new QGraphicsOpacityEffect(this)) {
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 3, 0, 3);
  layout->setSpacing(0);
  layout->addWidget(label_);
  if (help) {
    help_ = new InfoTip(*help, false);
    layout->addSpacing(6);
    layout->addWidget(help_);
  }
  layout->addStretch(1);
  // A null control is allowed and leaves the right end empty.
  if (trailing_) layout->addWidget(trailing_);
  fade_->setOpacity(1.0);
  // At full opacity the effect is switched off, so the row is painted directly.
  fade_->setEnabled(false);
  setGraphicsEffect(fade_);
}

void PanelRow::setRowEnabled(bool enabled) {
  // Only the flag and the look change; the control's own enabled state is not touched.
  enabled_ = enabled;
  fade_->setOpacity(enabled ? 1.0 : 0.45);
  fade_->setEnabled(!enabled);
}

double PanelRow::opacity() const { return enabled_ ? 1.0 : fade_->opacity(); }

}  // namespace korvel::ui
