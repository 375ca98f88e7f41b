/*
 * Covers the parent window with a dimmed child widget that keeps the mouse from what lies below,
 * with a card in its middle. show() serves both to bring the layer up and to update it as the work
 * goes on: it sets the texts and the bar, fits the layer to the window and raises it. Hiding it at
 * the end is left to the caller.
 */
#include "ui/shell/busy_layer.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>
#include <cmath>

namespace korvel::ui {

BusyLayer::BusyLayer(QWidget *window)
    : QWidget(window), title_(new QLabel), step_(new QLabel), bar_(new QProgressBar) {
  // Keeps mouse events that reach the layer from passing on to the window, its parent.
  setAttribute(Qt::WA_NoMousePropagation);
  auto *outer = new QVBoxLayout(this);
  auto *card = new QFrame;
  card->setObjectName(QStringLiteral("Card"));
  card->setFixedWidth(380);
  auto *column = new QVBoxLayout(card);
  column->setContentsMargins(22, 20, 22, 22);
  column->setSpacing(6);
  title_->setProperty("role", QStringLiteral("title"));
  title_->setWordWrap(true);
  step_->setProperty("role", QStringLiteral("muted"));
  step_->setWordWrap(true);
  bar_->setTextVisible(false);
  column->addWidget(title_);
  column->addWidget(step_);
  column->addSpacing(8);
  column->addWidget(bar_);
  outer->addStretch(1);
  outer->addWidget(card, 0, Qt::AlignHCenter);
  outer->addStretch(1);
  window->installEventFilter(this);
  setGeometry(window->rect());
  // Without this the layer would appear together with the window, before any work runs.
  hide();
}

void BusyLayer::show(const Busy &busy) {
  title_->setText(busy.title);
  // A step that only says the title again ("Exporting 8 frames" as the
  // export starts) says nothing new.
  step_->setText(busy.step.isEmpty() || busy.step == busy.title ? QStringLiteral("Working\u2026") : busy.step);
  // A fraction of 0.25 sets the bar to 250 of 1000, and one above 1 is held at 1000. Zero or less
  // counts as not known yet.
  if (busy.fraction > 0) {
    bar_->setRange(0, 1000);
    bar_->setValue(static_cast<int>(std::lround(std::clamp(busy.fraction, 0.0, 1.0) * 1000)));
  } else {
    bar_->setRange(0, 0);  // runs without an end until a fraction arrives
  }
  setGeometry(parentWidget()->rect());
  // Named in full because show(const Busy &) hides the base class's show().
  QWidget::show();
  raise();
}

QString BusyLayer::title() const { return title_->text(); }
QString BusyLayer::step() const { return step_->text(); }
// A maximum of 0 is the mark show() leaves when it has no fraction.
bool BusyLayer::indeterminate() const { return bar_->maximum() == 0; }

void BusyLayer::paintEvent(QPaintEvent *) {
  // 0xA0 is 160 of 255, so the window shows through black at about 63 %.
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0, 0, 0, 0xA0));
}

bool BusyLayer::event(QEvent *event) {
  // Every pointer input ends here: the layer cannot be dismissed.
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      event->accept();
      return true;
    default:
      return QWidget::event(event);
  }
}

bool BusyLayer::eventFilter(QObject *watched, QEvent *event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(watched, event);
}

}  // namespace korvel::ui
