// The screen of one step. It keeps no state of the roll's: the shell calls
// refresh() after every change of the roll, and the screen shows the roll as
// it is then.
#pragma once

#include <QWidget>

namespace korvel {
class Roll;
}

namespace korvel::ui {

class StepScreen : public QWidget {
  Q_OBJECT

 public:
  // The screen takes the keyboard focus when it appears, so that its keys and
  // the shell's window-wide shortcuts work at once.
  StepScreen(Roll &roll, QWidget *parent = nullptr) : QWidget(parent), roll_(roll) {
    setFocusPolicy(Qt::StrongFocus);
  }
  virtual void refresh() = 0;
  Roll &roll() const { return roll_; }

 protected:
  void showEvent(QShowEvent *event) override {
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
  }

  Roll &roll_;
};

}  // namespace korvel::ui
