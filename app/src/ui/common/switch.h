// An on/off switch: a rounded track with a round thumb.
#pragma once

#include <QAbstractButton>

namespace korvel::ui {

class Switch : public QAbstractButton {
  Q_OBJECT

 public:
  explicit Switch(QWidget *parent = nullptr);
  QSize sizeHint() const override { return {36, 20}; }

 protected:
  void paintEvent(QPaintEvent *event) override;
};

}  // namespace korvel::ui
