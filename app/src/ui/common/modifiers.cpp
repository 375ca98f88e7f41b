/*
 * Asks the window system which keys are down at the call itself, rather than at the last event
 * handled, and words key symbols for the platform.
 */
#include "ui/common/modifiers.h"

#include <QGuiApplication>

namespace korvel::ui {

bool modHeld() {
  Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
  // Either key alone is enough.
  return held.testFlag(Qt::ControlModifier) || held.testFlag(Qt::MetaModifier);
}

bool shiftHeld() { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier); }

QString keyNames(QString text) {
#ifdef Q_OS_MACOS
  return text;
#else
  return text.replace(QChar(0x2318), QStringLiteral("Ctrl")).replace(QChar(0x2325), QStringLiteral("Alt"));
#endif
}

}  // namespace korvel::ui
