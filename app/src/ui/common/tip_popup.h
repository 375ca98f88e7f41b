// The interface's own tooltip window: a small card on the popover colour that
// shows a text next to the element it explains, for tooltips whose wait and
// opening the element controls itself.
#pragma once

#include <QFrame>
#include <QPointer>

class QLabel;

namespace korvel::ui {

class TipPopup : public QFrame {
  Q_OBJECT

 public:
  explicit TipPopup(QWidget *anchor);

  void setText(const QString &text);
  QString text() const;
  void setMaxTextWidth(int width);
  void setLineHeight(double factor);
  // Shows the tip under its anchor (above it near the screen's bottom).
  void popUp();

 private:
  QPointer<QWidget> anchor_;
  QLabel *label_;
  double lineHeight_ = 1.0;
  QString text_;
};

}  // namespace korvel::ui
