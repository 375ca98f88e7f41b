// A 28-point icon button with a 16-point icon: secondary when active,
// borderless otherwise; its label is its tooltip.
#pragma once

#include <QPushButton>

namespace korvel::ui {

class ToolButton : public QPushButton {
  Q_OBJECT

 public:
  ToolButton(char16_t glyph, const QString &label, QWidget *parent = nullptr, int degrees = 0);

  void setActive(bool active);
  bool active() const { return active_; }
  QString label() const { return toolTip(); }

 private:
  bool active_ = false;
};

}  // namespace korvel::ui
