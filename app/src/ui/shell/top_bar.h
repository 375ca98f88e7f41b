// The top bar: the application's name, the open roll's folder and frame
// count, the badge that shows while its edits are not saved, the "Open
// folder" button away from the Open step, and the reports menu.
#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace korvel {
class Roll;
class Telemetry;
}

namespace korvel::ui {

class ReportsMenu;
class SaveBadge;

class TopBar : public QWidget {
  Q_OBJECT

 public:
  TopBar(Roll &roll, Telemetry &telemetry, std::function<void()> pickFolder, QWidget *parent = nullptr);

  // `onOpenStep`: the effective step is Open.
  void refresh(bool onOpenStep);

  // "<name>  ·  <n> frames", or empty without a folder.
  QString rollText() const;
  QLabel *rollLabel() const { return roll_label_; }
  QPushButton *openButton() const { return open_; }
  ReportsMenu *reports() const { return reports_; }
  SaveBadge *saveBadge() const { return badge_; }

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void elide();

  Roll &roll_;
  QLabel *separator_;
  QLabel *roll_label_;
  QPushButton *open_;
  ReportsMenu *reports_;
  SaveBadge *badge_;
};

}  // namespace korvel::ui
