// The side panel of the Frames, Adjust and Export steps: 320 points wide on
// the card colour, with a border line on its left, scrolling vertically when
// its groups are taller than the window; and the near-black stage beside it.
#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace korvel::ui {

class SidePanel : public QScrollArea {
  Q_OBJECT

 public:
  static constexpr int kWidth = 320;
  explicit SidePanel(QWidget *parent = nullptr);
  void add(QWidget *group);
  void addStretch();

 private:
  QVBoxLayout *column_;
};

// The stage surface (0xFF050506) with `margin` points around what it holds.
QWidget *makeStage(int margin, QWidget *content);

}  // namespace korvel::ui
