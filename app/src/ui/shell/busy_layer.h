// The layer over the whole window while the roll is busy: a dark barrier that
// swallows every pointer input, and a card with the operation's title, its
// step and a progress bar.
#pragma once

#include <QWidget>

#include "roll/values.h"

class QLabel;
class QProgressBar;

namespace korvel::ui {

class BusyLayer : public QWidget {
  Q_OBJECT

 public:
  explicit BusyLayer(QWidget *window);

  void show(const Busy &busy);
  QString title() const;
  QString step() const;
  QProgressBar *bar() const { return bar_; }
  bool indeterminate() const;

 protected:
  void paintEvent(QPaintEvent *event) override;
  bool event(QEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QLabel *title_;
  QLabel *step_;
  QProgressBar *bar_;
};

}  // namespace korvel::ui
