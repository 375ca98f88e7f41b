/*
 * Shows one row for each stopped export, with its text and a "Dismiss" button. refresh asks each
 * export for its text and has the rows rebuilt when the list of texts differs from the one kept in
 * shown_. A click on "Dismiss" goes to the roll with the export's record and touches no row: the
 * row goes when a later refresh finds the texts changed.
 */
#include "ui/shell/stopped_exports_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "roll/roll.h"
#include "ui/common/buttons.h"
#include "ui/common/icons.h"
#include "ui/common/theme.h"

namespace korvel::ui {

StoppedExportsBar::StoppedExportsBar(Roll &roll, QWidget *parent)
    : QWidget(parent), roll_(roll), column_(new QVBoxLayout(this)) {
  setObjectName(QStringLiteral("StoppedExports"));
  // A subclass of QWidget paints the background of a style sheet only with this attribute.
  setAttribute(Qt::WA_StyledBackground);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  refresh();
}

void StoppedExportsBar::refresh() {
  const std::vector<StoppedExport> &stopped = roll_.stoppedExports();
  QStringList raws;
  for (const Scan &scan : roll_.scans()) raws << scan.name;
  // Rebuilt only when the exports told change: a row keeps its place
  // (and the focus of its button) while the roll changes otherwise.
  QStringList told;
  for (const StoppedExport &one : stopped) told << one.told(raws);
  if (told != shown_) {
    shown_ = told;
    rebuild(stopped, told);
  }
  setVisible(!rows_.empty());
}

void StoppedExportsBar::rebuild(const std::vector<StoppedExport> &stopped, const QStringList &told) {
  // Deleting the box also deletes the icon, label and button in it and takes it out of column_, so
  // the pointers in rows_ are dead until the clear.
  for (const Row &row : rows_) delete row.box;
  rows_.clear();
  for (std::size_t i = 0; i < stopped.size(); ++i) {
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("StoppedExport"));
    box->setStyleSheet(QStringLiteral("#StoppedExport { background: %1; border-bottom: 1px solid %2; }")
                           .arg(theme::css(theme::kCard), theme::css(theme::kBorder)));
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(16, 8, 12, 8);
    line->setSpacing(10);
    auto *icon = new QLabel;
    icon->setPixmap(icons::pixmap(icons::kExport, 16, theme::colour(theme::kDestructive)));
    auto *text = new QLabel(told[static_cast<qsizetype>(i)]);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *dismiss = makeButton(QStringLiteral("Dismiss"), Look::Outline, Size::Small);
    dismiss->setToolTip(QStringLiteral("This notice goes, and no later open tells this export again"));
    // The click comes after this call has ended, so the lambda holds its own copy of the record
    // and no reference into `stopped`.
    const QString record = stopped[i].record;
    connect(dismiss, &QPushButton::clicked, this, [this, record] { roll_.dismissStoppedExport(record); });
    line->addWidget(icon, 0, Qt::AlignTop);
    line->addWidget(text, 1);
    line->addWidget(dismiss, 0, Qt::AlignVCenter);
    column_->addWidget(box);
    rows_.push_back(Row{box, text, dismiss});
  }
}

}  // namespace korvel::ui
