// The floating tools of the Adjust step's stage: turn, mirror, and the
// switch between one frame and the whole roll.
#pragma once

#include <QFrame>

namespace korvel {
class Roll;
}

namespace korvel::ui {

class ToolButton;

class StageTools : public QFrame {
  Q_OBJECT

 public:
  explicit StageTools(Roll &roll, QWidget *parent = nullptr);
  void refresh();

  ToolButton *turnLeft() const { return turnLeft_; }
  ToolButton *turnRight() const { return turnRight_; }
  ToolButton *mirrorH() const { return mirrorH_; }
  ToolButton *mirrorV() const { return mirrorV_; }
  ToolButton *oneFrame() const { return one_; }
  ToolButton *grid() const { return grid_; }

 private:
  Roll &roll_;
  ToolButton *turnLeft_;
  ToolButton *turnRight_;
  ToolButton *mirrorH_;
  ToolButton *mirrorV_;
  ToolButton *one_;
  ToolButton *grid_;
};

}  // namespace korvel::ui
