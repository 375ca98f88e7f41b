/*
 * Sets up a fixed-size icon button that leaves the keyboard focus where it is, and switches its
 * look with its active state.
 */
#include "ui/common/tool_button.h"

#include "ui/common/buttons.h"
#include "ui/common/icons.h"
#include "ui/common/theme.h"

namespace korvel::ui {

ToolButton::ToolButton(char16_t glyph, const QString &label, QWidget *parent, int degrees) : QPushButton(parent) {
  setFixedSize(28, 28);
  setIcon(icons::icon(glyph, 16, theme::colour(theme::kForeground), degrees));
  setIconSize(QSize(16, 16));
  setToolTip(label);
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  // Set before the first polish, these properties need no restyling; later changes go through
  // setLook.
  setProperty("size", QStringLiteral("icon"));
  setProperty("look", QStringLiteral("ghost"));
}

void ToolButton::setActive(bool active) {
  active_ = active;
  setLook(this, active ? Look::Secondary : Look::Ghost);
}

}  // namespace korvel::ui
