// The top bar's badge that stays for as long as the roll's edits are not
// being saved: a read-only window ("Read only: “roll” is open in another
// window"), or saves that are refused or fail ("Not saved: the disk is
// full"), each with what to do; its tooltip tells more. Once a read-only
// window's holder has ended, it offers "Take over".
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace korvel {
class Roll;
}

namespace korvel::ui {

class SaveBadge : public QWidget {
  Q_OBJECT

 public:
  explicit SaveBadge(const Roll &roll, QWidget *parent = nullptr);

  void refresh();
  // The badge's text; empty while the edits are saved.
  static QString text(const Roll &roll);
  QLabel *label() const { return label_; }
  QPushButton *takeOverButton() const { return takeOver_; }

 signals:
  void takeOverChosen();

 private:
  const Roll &roll_;
  QLabel *label_;
  QPushButton *takeOver_;
};

}  // namespace korvel::ui
