// A short message over the bottom of the window: destructive (a failure, with
// a title and a description) or plain (a notice). It leaves by itself after
// its time; a new toast replaces the one on screen.
#pragma once

#include <QFrame>
#include <QTimer>

class QLabel;

namespace korvel::ui {

class Toast : public QFrame {
  Q_OBJECT

 public:
  enum class Kind { Plain, Destructive };

  explicit Toast(QWidget *parent);

  void showMessage(Kind kind, const QString &title, const QString &description, int milliseconds);
  Kind kind() const { return kind_; }
  QString title() const;
  QString description() const;
  int shown() const { return shown_; }
  // Keeps the toast at the bottom centre of its parent.
  void place();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;

 private:
  QLabel *title_;
  QLabel *description_;
  QTimer life_;
  Kind kind_ = Kind::Plain;
  int shown_ = 0;
};

}  // namespace korvel::ui
