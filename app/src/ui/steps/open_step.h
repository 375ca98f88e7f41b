// The first step: an invitation to open a roll folder, or a short summary of
// the roll that is open, with one button that opens the folder chooser.
#pragma once

#include <functional>

#include "ui/steps/step_screen.h"

class QLabel;
class QPushButton;

namespace korvel::ui {

class InfoTip;

class OpenStep : public StepScreen {
  Q_OBJECT

 public:
  // `pickFolder` is the shell's folder pick.
  OpenStep(Roll &roll, std::function<void()> pickFolder, QWidget *parent = nullptr);
  void refresh() override;

  QString titleText() const;
  QString lineText() const;
  QPushButton *button() const { return button_; }
  InfoTip *info() const { return info_; }

  static const QString kInfo;

 private:
  std::function<void()> pickFolder_;
  QLabel *title_;
  InfoTip *info_;
  QLabel *line_;
  QPushButton *button_;
};

}  // namespace korvel::ui
