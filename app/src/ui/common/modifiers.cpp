#include "ui/common/modifiers.h"

#include <QGuiApplication>

namespace korvel::ui {

bool modHeld() {
  Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
  return held.testFlag(Qt::ControlModifier) || held.testFlag(Qt::MetaModifier);
}

bool shiftHeld() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); }

}  // namespace korvel::ui
