// A notice that stays over the top right of the window until the user
// closes it or takes one of its actions, unlike a toast, which leaves by
// itself: a title, what happened, a path (elided in its middle to fit, the
// whole of it in its tooltip and selectable), action buttons and a close
// button. It keeps within its parent's width, however long its texts.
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
  // Over `parent`, `top` points below its top edge.
  NoticeCard(QWidget *parent, int top, const QString &title, const QString &text, const QString &path);

  // A button that runs `act`; the card stays unless `act` closes it.
  QPushButton *addAction(const QString &text, std::function<void()> act);
  QString title() const;
  QString text() const;
  // The path as shown (elided to fit), and whole.
  QLabel *pathLabel() const { return path_; }
  const QString &path() const { return fullPath_; }
  QPushButton *closeButton() const { return close_; }
  // Keeps the card at the top right of its parent, within its width.
  void place();

  static constexpr int kWidest = 460;
  static constexpr int kMargin = 16;

 signals:
  // The close button was clicked.
  void closed();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void elidePath();

  int top_;
  QLabel *title_;
  QLabel *text_;
  QLabel *path_;
  QString fullPath_;
  QHBoxLayout *actions_;
  QPushButton *close_;
};

}  // namespace korvel::ui
