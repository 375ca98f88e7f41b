// A small dot that marks a frame changed by hand; hovering it tells how.
#pragma once

#include <QWidget>

namespace korvel::ui {

class ChangedDot : public QWidget {
  Q_OBJECT

 public:
  explicit ChangedDot(const QString &text, QWidget *parent = nullptr);
  void setText(const QString &text) { setToolTip(text); }
  QString text() const { return toolTip(); }

 protected:
  void paintEvent(QPaintEvent *event) override;
};

}  // namespace korvel::ui
