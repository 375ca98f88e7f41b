/*
 * Reuses one child frame for every message: showMessage restyles and fills it, sizes and places
 * it, and starts the timer that hides it. An event filter on the parent places it again when the
 * parent is resized. The parent must not be null, since the constructor installs that filter on
 * it.
 */
#include "ui/common/toast.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/common/theme.h"

namespace korvel::ui {

Toast::Toast(QWidget *parent) : QFrame(parent), title_(new QLabel), description_(new QLabel) {
  setObjectName(QStringLiteral("Toast"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->setSpacing(3);
  title_->setWordWrap(true);
  description_->setWordWrap(true);
  title_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  description_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(title_);
  layout->addWidget(description_);
  setFixedWidth(420);
  life_.setSingleShot(true);
  connect(&life_, &QTimer::timeout, this, &QWidget::hide);
  auto *shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(24);
  shadow->setOffset(0, 6);
  shadow->setColor(QColor(0, 0, 0, 160));
  setGraphicsEffect(shadow);
  parent->installEventFilter(this);
  hide();
}

void Toast::showMessage(Kind kind, const QString &title, const QString &description, int milliseconds) {
  kind_ = kind;
  // Counts every message, so a repeat with the same words can still be told from the first.
  ++shown_;
  bool destructive = kind == Kind::Destructive;
  QRgb back = destructive ? theme::kDestructive : theme::kPrimary;
  QRgb text = destructive ? theme::kDestructiveText : theme::kPrimaryText;
  setStyleSheet(QStringLiteral("QFrame#Toast { background: %1; border-radius: %2px; }"
                               "QLabel { color: %3; font-size: 13px; }")
                    .arg(theme::css(back))
                    .arg(theme::kRadius)
                    .arg(theme::css(text)));
  title_->setText(title);
  title_->setStyleSheet(QStringLiteral("font-weight: 600;"));
  // A hidden label takes no room in the layout, so a toast with one part has no blank line.
  title_->setVisible(!title.isEmpty());
  description_->setText(description);
  description_->setVisible(!description.isEmpty());
  adjustSize();
  place();
  show();
  raise();
  // Starting a running timer restarts it, so a message that replaces another gets its full time.
  life_.start(milliseconds);
}

QString Toast::title() const { return title_->text(); }
QString Toast::description() const { return description_->text(); }

void Toast::place() {
  QWidget *host = parentWidget();
  if (!host) return;
  adjustSize();
  // Centred above the step bar.
  move((host->width() - width()) / 2, host->height() - height() - 72);
}

bool Toast::eventFilter(QObject *watched, QEvent *event) {
  // The position is relative to the parent, so only its size matters, not its moves.
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  return QFrame::eventFilter(watched, event);
}

// The timer runs on after a click; its timeout then hides a toast already hidden, unless
// showMessage has restarted it.
void Toast::mousePressEvent(QMouseEvent *) { hide(); }

}  // namespace korvel::ui
