/*
 * Switches the roll's grey picking on and off and shows the state it is in. A click changes only
 * the roll; the button's text, colours and enabled state follow at the next refresh().
 */
#include "ui/adjust_panel/white_balance_button.h"

#include "roll/roll.h"
#include "ui/common/buttons.h"
#include "ui/common/icons.h"
#include "ui/common/theme.h"

namespace korvel::ui {

WhiteBalanceButton::WhiteBalanceButton(Roll &roll, QWidget *parent) : QPushButton(parent), roll_(roll) {
  setProperty("size", QStringLiteral("sm"));
  setProperty("look", QStringLiteral("secondary"));
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  setIconSize(QSize(14, 14));
  connect(this, &QPushButton::clicked, this, [this] { roll_.setPicking(!roll_.picking()); });
  refresh();
}

void WhiteBalanceButton::refresh() {
  bool picking = roll_.picking();
  // Balancing takes precedence in the text, even if picking is still on.
  if (roll_.balancing()) setText(QStringLiteral("Balancing\u2026"));
  else if (picking) setText(QStringLiteral("Click something grey"));
  else setText(QStringLiteral("Pick grey"));
  setIcon(icons::icon(icons::kPickGrey, 14,
                      theme::colour(picking ? theme::kPrimaryText : theme::kSecondaryText)));
  if (picking) {
    setLook(this, Look::Primary);
    setToolTip(QStringLiteral("Esc cancels"));
    // Stays enabled during a pick, whatever the engine, so that a second click can end it;
    // starting one needs an adjustable engine and no balancing under way.
    setEnabled(true);
  } else {
    setLook(this, Look::Secondary);
    setToolTip(QStringLiteral("Click a grey or white surface in the frame: the colour sliders make it neutral (W)"));
    setEnabled(roll_.adjustable() && !roll_.balancing());
  }
}

}  // namespace korvel::ui
