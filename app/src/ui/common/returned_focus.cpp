/*
 * Notes the window and the focused widget on construction and hands both back on destruction,
 * through guarded pointers since either may die while the dialog runs.
 */
#include "ui/common/returned_focus.h"

#include <QApplication>

namespace korvel::ui {

ReturnedFocus::ReturnedFocus(QWidget *parent) : focused_(QApplication::focusWidget()) {
  window_ = parent != nullptr ? parent->window() : focused_ ? focused_->window() : nullptr;
}

ReturnedFocus::~ReturnedFocus() {
  if (!window_) return;
  window_->activateWindow();
  if (focused_ && focused_->window() == window_) focused_->setFocus(Qt::ActiveWindowFocusReason);
  else window_->setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace korvel::ui
