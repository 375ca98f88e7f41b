// Buttons in the theme's looks: primary, secondary, outline, ghost (plain and
// borderless), link and destructive (an answer that drops the user's work),
// in the default, small and large sizes.
#pragma once

#include <QPushButton>
#include <QString>

namespace korvel::ui {

enum class Look { Primary, Secondary, Outline, Ghost, Link, Destructive };
enum class Size { Default, Small, Large, Icon };

QPushButton *makeButton(const QString &text, Look look, Size size = Size::Default, QWidget *parent = nullptr);
// Changes a button's look, and restyles it.
void setLook(QPushButton *button, Look look);
Look lookOf(const QPushButton *button);
// Applies a changed dynamic style property.
void repolish(QWidget *widget);

}  // namespace korvel::ui
