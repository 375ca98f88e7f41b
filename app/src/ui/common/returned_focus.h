// The keyboard focus given back to a window once a dialog asked over it has
// gone: the window is active again and the widget that had the focus has it
// again (or the window itself, when that widget is gone), so that the
// window's keys work without a click first. Some window managers, and a
// display without one, leave no window active after a modal dialog.
#pragma once

#include <QPointer>
#include <QWidget>

namespace korvel::ui {

class ReturnedFocus {
 public:
  // Before the dialog over `parent` (or the window with the focus) opens.
  explicit ReturnedFocus(QWidget *parent);
  // Once it has gone.
  ~ReturnedFocus();
  ReturnedFocus(const ReturnedFocus &) = delete;
  ReturnedFocus &operator=(const ReturnedFocus &) = delete;

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> focused_;
};

}  // namespace korvel::ui
