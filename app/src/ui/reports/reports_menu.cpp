/*
 * An icon button opens and closes a popup with two check boxes, and a click on a box changes the
 * consent at once, with no step to confirm it. Telemetry holds the choice and the boxes only
 * mirror it: refresh() copies it into them at the start, on each changed signal and before the
 * popup opens.
 */
#include "ui/reports/reports_menu.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "telemetry/telemetry.h"
#include "ui/common/buttons.h"
#include "ui/common/icons.h"
#include "ui/common/theme.h"

namespace korvel::ui {
namespace {

// The left margin sets the text in under the check box it explains.
QLabel *explanation(const QString &text) {
  auto *label = new QLabel(text);
  label->setWordWrap(true);
  label->setProperty("role", QStringLiteral("small"));
  label->setContentsMargins(23, 0, 0, 4);
  return label;
}

}  // namespace

const QString ReportsMenu::kFooter =
    QStringLiteral("Never: photos, file or folder names. Reports carry a random ID; turning both off forgets it.");

// The popup is a child of the button, so it is deleted with it, but as a Qt::Popup it is a window
// of its own that a click outside closes.
ReportsMenu::ReportsMenu(Telemetry &telemetry, QWidget *parent)
    : QPushButton(parent), telemetry_(telemetry), popover_(new QFrame(this, Qt::Popup)),
      crashes_(new QCheckBox(QStringLiteral("Crash reports"))), usage_(new QCheckBox(QStringLiteral("Usage statistics"))) {
  setProperty("look", QStringLiteral("ghost"));
  setProperty("size", QStringLiteral("icon"));
  setFixedSize(28, 28);
  setIcon(icons::icon(icons::kReports, 16, theme::colour(theme::kMutedText)));
  setIconSize(QSize(16, 16));
  setFocusPolicy(Qt::NoFocus);
  setCursor(Qt::PointingHandCursor);
  setToolTip(QStringLiteral("Anonymous reports"));

  popover_->setObjectName(QStringLiteral("Popover"));
  popover_->setFixedWidth(300);
  auto *column = new QVBoxLayout(popover_);
  column->setContentsMargins(16, 14, 16, 14);
  column->setSpacing(6);
  auto *heading = new QLabel(QStringLiteral("Anonymous reports"));
  heading->setProperty("role", QStringLiteral("title"));
  column->addWidget(heading);
  column->addSpacing(4);
  column->addWidget(crashes_);
  column->addWidget(explanation(QStringLiteral("When something fails: the error message.")));
  column->addWidget(usage_);
  column->addWidget(explanation(QStringLiteral(
      "Steps opened; how many frames are opened, cut and exported, and how long that takes; the raw type; the "
      "colour engine, formats and settings used.")));
  auto *footer = new QLabel(kFooter);
  footer->setWordWrap(true);
  footer->setProperty("role", QStringLiteral("small"));
  column->addSpacing(4);
  column->addWidget(footer);
  for (QCheckBox *box : {crashes_, usage_}) {
    box->setFocusPolicy(Qt::NoFocus);
    box->setCursor(Qt::PointingHandCursor);
  }

  connect(this, &QPushButton::clicked, this, [this] {
    if (popoverOpen()) closePopover();
    else openPopover();
  });
  // clicked comes from the user alone, while toggled would also fire on the setChecked() calls in
  // refresh() and write the consent back. Each box passes the other's value as Telemetry has it,
  // so only one choice changes.
  connect(crashes_, &QCheckBox::clicked, this, [this](bool on) { telemetry_.setConsent(on, telemetry_.usage()); });
  connect(usage_, &QCheckBox::clicked, this, [this](bool on) { telemetry_.setConsent(telemetry_.crashes(), on); });
  connect(&telemetry_, &Telemetry::changed, this, &ReportsMenu::refresh);
  refresh();
}

void ReportsMenu::refresh() {
  setVisible(Telemetry::available());
  crashes_->setChecked(telemetry_.crashes());
  usage_->setChecked(telemetry_.usage());
}

void ReportsMenu::openPopover() {
  refresh();
  popover_->adjustSize();
  // Lines up the right edges: with a button 28 wide and a popup 300 wide, x is 28 - 300 = -272
  // from the button's left, and y is 28 + 6 = 34 from its top. A popup is placed in screen
  // coordinates, hence the mapping.
  QPoint below = mapToGlobal(QPoint(width() - popover_->width(), height() + 6));
  popover_->move(below);
  popover_->show();
}

void ReportsMenu::closePopover() { popover_->hide(); }

bool ReportsMenu::popoverOpen() const { return popover_->isVisible(); }

}  // namespace korvel::ui
