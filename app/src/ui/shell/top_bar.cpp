/*
 * Lays out the bar's widgets in one row and shows the roll's state in them. refresh decides from
 * the roll and from the caller's onOpenStep what is visible. The roll label is cut to the room it
 * has: elide starts from the full text of rollText each time, both in refresh and on a resize, so
 * a cut text is not cut again and a wider bar brings back what was left out.
 */
#include "ui/shell/top_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "common/counted.h"
#include "roll/roll.h"
#include "ui/common/buttons.h"
#include "ui/common/icons.h"
#include "ui/common/theme.h"
#include "ui/reports/reports_menu.h"
#include "ui/shell/save_badge.h"

namespace korvel::ui {

TopBar::TopBar(Roll &roll, Telemetry &telemetry, std::function<void()> pickFolder, QWidget *parent)
    : QWidget(parent), roll_(roll), separator_(new QLabel(QStringLiteral("/"))), roll_label_(new QLabel),
      open_(makeButton(QStringLiteral("Open folder"), Look::Ghost, Size::Small)),
      reports_(new ReportsMenu(telemetry)), badge_(new SaveBadge(roll)) {
  setObjectName(QStringLiteral("TopBar"));
  setAttribute(Qt::WA_StyledBackground);
  setFixedHeight(48);
  auto *row = new QHBoxLayout(this);
  row->setContentsMargins(16, 0, 12, 1);
  row->setSpacing(8);
  auto *icon = new QLabel;
  icon->setPixmap(icons::pixmap(icons::kApp, 18, theme::colour(theme::kForeground)));
  auto *title = new QLabel(QStringLiteral("Korvel Invert"));
  title->setProperty("role", QStringLiteral("title"));
  separator_->setProperty("role", QStringLiteral("muted"));
  roll_label_->setProperty("role", QStringLiteral("muted"));
  roll_label_->setStyleSheet(QStringLiteral("font-size: 13px;"));
  // The text's own width does not count for the layout, so a long folder name is elided instead of
  // forcing the bar wider.
  roll_label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  open_->setIcon(icons::icon(icons::kOpen, 14, theme::colour(theme::kForeground)));
  connect(open_, &QPushButton::clicked, this, [pickFolder] { pickFolder(); });
  row->addWidget(icon);
  row->addWidget(title);
  row->addWidget(separator_);
  // 100 against the 1 of the stretch below gives the label nearly all spare width; when the label
  // is hidden, the stretch takes it.
  row->addWidget(roll_label_, 100);
  row->addWidget(badge_);
  row->addStretch(1);  // keeps the title at the left when no roll is open
  row->addWidget(open_);
  row->addWidget(reports_);
}

QString TopBar::rollText() const {
  if (!roll_.folder()) return {};
  return Roll::shortName(*roll_.folder()) + QStringLiteral("  \u00B7  ") + counted(static_cast<qint64>(roll_.scans().size()), QStringLiteral("frame"));
}

void TopBar::refresh(bool onOpenStep) {
  bool hasFolder = roll_.folder().has_value();
  separator_->setVisible(hasFolder);
  roll_label_->setVisible(hasFolder);
  roll_label_->setToolTip(roll_.folder().value_or(QString()));
  elide();
  open_->setVisible(roll_.isOpen() && !onOpenStep);
  badge_->refresh();
}

void TopBar::elide() {
  QString text = rollText();
  roll_label_->setProperty("fullText", text);
  // At least 40 px are assumed, so a label that has no width yet still gets a text.
  roll_label_->setText(roll_label_->fontMetrics().elidedText(text, Qt::ElideRight, std::max(40, roll_label_->width())));
}

void TopBar::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  elide();
}

}  // namespace korvel::ui
