// The card that asks once whether anonymous reports may be sent. It shows
// nothing when reports are not available or the user has answered.
#pragma once

#include <QFrame>

class QCheckBox;
class QLabel;
class QPushButton;

namespace korvel {
class Telemetry;
}

namespace korvel::ui {

class ConsentPrompt : public QFrame {
  Q_OBJECT

 public:
  ConsentPrompt(Telemetry &telemetry, QWidget *window);

  // Shown or hidden as the telemetry settings say; placed over the window's
  // bottom right corner.
  void refresh();
  void place();

  QCheckBox *crashes() const { return crashes_; }
  QCheckBox *usage() const { return usage_; }
  QPushButton *detailsToggle() const { return toggle_; }
  QLabel *details() const { return details_; }
  QPushButton *saveButton() const { return save_; }
  QPushButton *declineButton() const { return decline_; }
  bool detailsOpen() const { return detailsOpen_; }

  static const QString kDetails;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  Telemetry &telemetry_;
  QCheckBox *crashes_;
  QCheckBox *usage_;
  QPushButton *toggle_;
  QLabel *details_;
  QPushButton *save_;
  QPushButton *decline_;
  bool detailsOpen_ = false;
};

}  // namespace korvel::ui
