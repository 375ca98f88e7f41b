// The top bar's button for the anonymous reports: its popover changes the
// choice at any time. It shows nothing when reports are not available.
#pragma once

#include <QPushButton>

class QCheckBox;
class QFrame;

namespace korvel {
class Telemetry;
}

namespace korvel::ui {

class ReportsMenu : public QPushButton {
  Q_OBJECT

 public:
  explicit ReportsMenu(Telemetry &telemetry, QWidget *parent = nullptr);

  void refresh();
  void openPopover();
  void closePopover();
  bool popoverOpen() const;
  QFrame *popover() const { return popover_; }
  QCheckBox *crashes() const { return crashes_; }
  QCheckBox *usage() const { return usage_; }

  static const QString kFooter;

 private:
  Telemetry &telemetry_;
  QFrame *popover_;
  QCheckBox *crashes_;
  QCheckBox *usage_;
};

}  // namespace korvel::ui
