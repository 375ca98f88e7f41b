// A notice that stays in the window's column, under its top bar, until the
// user closes it or takes one of its actions, unlike a toast, which leaves
// by itself: a title, what happened, a path (elided in its middle to fit,
// the whole of it in its tooltip and selectable), action buttons and a
// close button. Laid out in the column rather than over it, it covers no
// control of the step below; it wraps its texts to the window's width.
#pragma once

#include <QFrame>
#include <QString>
#include <functional>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace korvel::ui {

class NoticeCard : public QFrame {
  Q_OBJECT

 public:
  NoticeCard(const QString &title, const QString &text, const QString &path, QWidget *parent = nullptr);

  // A button that runs `act`; the card stays unless `act` closes it.
  QPushButton *addAction(const QString &text, std::function<void()> act);
  QString title() const;
  QString text() const;
  // The path as shown (elided to fit), and whole.
  QLabel *pathLabel() const { return path_; }
  const QString &path() const { return fullPath_; }
  QPushButton *closeButton() const { return close_; }

 signals:
  // The close button was clicked.
  void closed();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void elidePath();

  QLabel *title_;
  QLabel *text_;
  QLabel *path_;
  QString fullPath_;
  QHBoxLayout *actions_;
  QPushButton *close_;
};

}  // namespace korvel::ui
