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
  StepScreen(Roll &roll, QWidget *parent = nullptr) : QWidget(parent), roll_(roll) {}
  virtual void refresh() = 0;
  Roll &roll() const { return roll_; }

 protected:
  Roll &roll_;
};

}  // namespace korvel::ui
