// An information mark: a small circle with "i" (or "!" for a warning) whose
// tooltip opens after the pointer rests on it for 150 ms, and which a click
// opens or closes.
#pragma once

#include <QWidget>

#include "ui/common/hover_tip.h"

namespace korvel::ui {

class InfoTip : public QWidget {
  Q_OBJECT

 public:
  InfoTip(const QString &text, bool warning = false, QWidget *parent = nullptr);

  QString text() const { return tip_->content(); }
  void setText(const QString &text) { tip_->setContent(text); }
  bool warning() const { return warning_; }
  HoverTip &controller() { return *tip_; }

  QSize sizeHint() const override { return {16, 16}; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  bool warning_;
  HoverTip *tip_;
};

}  // namespace korvel::ui
