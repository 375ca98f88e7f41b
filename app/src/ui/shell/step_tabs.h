// The four step tabs in one rounded segmented strip. A tab is enabled when it
// is Open or the roll has scans; the effective step's tab is the current one,
// and the highlight moves to a new tab over 150 ms.
#pragma once

#include <QRectF>
#include <QVariantAnimation>
#include <QWidget>
#include <array>
#include <optional>

#include "roll/values.h"

namespace korvel::ui {

class StepTabs : public QWidget {
  Q_OBJECT

 public:
  explicit StepTabs(QWidget *parent = nullptr);

  void set(Step current, bool open);
  Step current() const { return current_; }
  bool isEnabled(Step step) const { return step == Step::Open || open_; }
  QRectF tabRect(Step step) const;
  static QString label(Step step);

  QSize sizeHint() const override;

 signals:
  void chosen(Step step);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void leaveEvent(QEvent *event) override;

 private:
  std::optional<Step> stepAt(QPointF p) const;
  int tabWidth(Step step) const;

  Step current_ = Step::Open;
  bool open_ = false;
  QRectF highlight_;
  QVariantAnimation slide_;
};

}  // namespace korvel::ui
