// The grey pick button of the Adjust panel: "Pick grey", "Click something
// grey" while picking, "Balancing…" while a pick runs.
#pragma once

#include <QPushButton>

namespace korvel {
class Roll;
}

namespace korvel::ui {

class WhiteBalanceButton : public QPushButton {
  Q_OBJECT

 public:
  explicit WhiteBalanceButton(Roll &roll, QWidget *parent = nullptr);
  void refresh();

 private:
  Roll &roll_;
};

}  // namespace korvel::ui
