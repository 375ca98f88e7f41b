/*
 * Stores a button's look and size as dynamic properties, by name, for a style sheet to select on.
 * The property is the only record of the look: setLook() compares against it and lookOf() maps it
 * back.
 */
#include "ui/common/buttons.h"

#include <QStyle>

namespace korvel::ui {
namespace {

const char *lookName(Look look) {
  switch (look) {
    case Look::Primary: return "primary";
    case Look::Secondary: return "secondary";
    case Look::Outline: return "outline";
    case Look::Ghost: return "ghost";
    case Look::Link: return "link";
    case Look::Destructive: return "destructive";
  }
  return "secondary";
}

const char *sizeName(Size size) {
  switch (size) {
    case Size::Small: return "sm";
    case Size::Large: return "lg";
    case Size::Icon: return "icon";
    case Size::Default: break;
  }
  return "";
}

}  // namespace

void repolish(QWidget *widget) {
  // Qt does not reapply style sheet rules when a dynamic property changes; unpolishing and
  // polishing makes it match them again.
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
  widget->update();
}

QPushButton *makeButton(const QString &text, Look look, Size size, QWidget *parent) {
  auto *button = new QPushButton(text, parent);
  button->setProperty("look", QString::fromLatin1(lookName(look)));
  button->setProperty("size", QString::fromLatin1(sizeName(size)));
  // Keeps the keyboard focus where it is when the button is clicked.
  button->setFocusPolicy(Qt::NoFocus);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

void setLook(QPushButton *button, Look look) {
  QString name = QString::fromLatin1(lookName(look));
  // Skips the restyling when nothing changes.
  if (button->property("look").toString() == name) return;
  button->setProperty("look", name);
  repolish(button);
}

Look lookOf(const QPushButton *button) {
  QString name = button->property("look").toString();
  // A new Look must be added to this list too, or it reads back as Secondary, as does a button
  // without the property.
  for (Look look : {Look::Primary, Look::Secondary, Look::Outline, Look::Ghost, Look::Link, Look::Destructive})
    if (name == QLatin1String(lookName(look))) return look;
  return Look::Secondary;
}

}  // namespace korvel::ui
