// A right-aligned value text that reacts to a double click (to set a control
// back to 0).
#pragma once

#include <QLabel>

namespace korvel::ui {

class ValueLabel : public QLabel {
  Q_OBJECT

 public:
  ValueLabel(int width, const QString &tooltip, QWidget *parent = nullptr);
  // The text in the foreground colour, or the muted text colour.
  void show(const QString &text, bool muted);
  bool muted() const { return muted_; }

 signals:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent *event) override;

 private:
  bool muted_ = false;
};

}  // namespace korvel::ui
