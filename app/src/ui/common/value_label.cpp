#include "ui/common/value_label.h"

#include <QMouseEvent>

#include "ui/common/theme.h"

namespace korvel::ui {

ValueLabel::ValueLabel(int width, const QString &tooltip, QWidget *parent) : QLabel(parent) {
  setFixedWidth(width);
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setToolTip(tooltip);
  // The interface font's figures are all of one width, so values line up.
}

void ValueLabel::show(const QString &text, bool muted) {
  muted_ = muted;
  setText(text);
  setStyleSheet(QStringLiteral("color: %1;")
                    .arg(theme::css(muted ? theme::kMutedText : theme::kForeground)));
}

void ValueLabel::mouseDoubleClickEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked();
}

}  // namespace korvel::ui
