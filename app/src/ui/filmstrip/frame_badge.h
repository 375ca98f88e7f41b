// A frame's number on a small rounded label: the primary colour when on,
// translucent black otherwise.
#pragma once

#include <QWidget>

namespace korvel::ui {

class FrameBadge : public QWidget {
  Q_OBJECT

 public:
  FrameBadge(int number, bool on, QWidget *parent = nullptr);
  void set(int number, bool on);
  int number() const { return number_; }
  bool on() const { return on_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QFont badgeFont() const;
  int number_;
  bool on_;
};

}  // namespace korvel::ui
