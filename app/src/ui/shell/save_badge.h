// The top bar's badge that stays for as long as the roll's edits are not
// being saved: a read-only window ("Read only: “roll” is open in another
// window"), saves that are refused or fail ("Not saved: the disk is full"),
// a roll whose folder cannot be written (from its open), or one that cannot
// be held for this window ("Not held: …"), each with what to do; its tooltip
// tells more, and what becomes of the edits at an end. Once a read-only
// window's holder has ended, or roll.json changed under the window, it
// offers "Take over".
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
  // Its tooltip: the failed save's text, what to do, and what an end does.
  static QString tooltip(const Roll &roll);
  // The "Take over" button's tooltip; empty while it is hidden.
  static QString takeOverTip(const Roll &roll);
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
