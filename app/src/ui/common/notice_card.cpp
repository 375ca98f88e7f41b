/*
 * Builds a framed column of heading, text, path and a row of buttons. Clicks leave through the
 * closed() signal or the callbacks given with the actions; the card does not hide or delete
 * itself. The path is kept whole, and its label is filled with a shortened copy each time the
 * label changes size.
 */
#include "ui/common/notice_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/common/elided_path.h"

#include "ui/common/buttons.h"
#include "ui/common/icons.h"
#include "ui/common/theme.h"

namespace korvel::ui {

NoticeCard::NoticeCard(const QString &title, const QString &text, const QString &path, QWidget *parent)
    : QFrame(parent), title_(new QLabel(title)), text_(new QLabel(text)), path_(new QLabel),
      fullPath_(path), actions_(new QHBoxLayout), close_(makeButton(QString(), Look::Ghost, Size::Icon)) {
  setObjectName(QStringLiteral("Popover"));
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(16, 12, 12, 14);
  column->setSpacing(6);
  auto *heading = new QHBoxLayout;
  title_->setProperty("role", QStringLiteral("title"));
  title_->setWordWrap(true);
  close_->setIcon(icons::icon(icons::kClose, 16, theme::colour(theme::kForeground)));
  close_->setIconSize(QSize(16, 16));
  close_->setFixedSize(24, 24);
  close_->setCursor(Qt::PointingHandCursor);
  // Only passes the click on: whoever owns the card has to take it away.
  connect(close_, &QPushButton::clicked, this, &NoticeCard::closed);
  heading->addWidget(title_, 1);
  heading->addWidget(close_, 0, Qt::AlignTop);
  column->addLayout(heading);
  text_->setWordWrap(true);
  text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  column->addWidget(text_);
  // Elided by hand: a label cuts a long path at its end, where the file's
  // own name is.
  path_->setProperty("role", QStringLiteral("small"));
  path_->setToolTip(path);
  path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  path_->setMinimumWidth(1);
  // With its width ignored by the layout, the label's text cannot widen the card, and setting an
  // elided text does not ask for another width in turn.
  path_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  path_->setVisible(!path.isEmpty());
  // The label has no text until its first resize event comes through this filter.
  path_->installEventFilter(this);
  column->addWidget(path_);
  actions_->setSpacing(8);
  // The stretch stays at index 0 and pushes the buttons to the right end.
  actions_->addStretch(1);
  column->addSpacing(4);
  column->addLayout(actions_);
}

QPushButton *NoticeCard::addAction(const QString &text, std::function<void()> act) {
  // A count of 1 means just the stretch is there, so the first action added is the primary one.
  // Later ones go in at index 1, to the left of those before them, which keeps the primary button
  // rightmost.
  QPushButton *button = makeButton(text, actions_->count() == 1 ? Look::Primary : Look::Outline, Size::Small);
  connect(button, &QPushButton::clicked, this, [act = std::move(act)] { act(); });
  actions_->insertWidget(1, button);
  return button;
}

QString NoticeCard::title() const { return title_->text(); }
QString NoticeCard::text() const { return text_->text(); }

void NoticeCard::elidePath() {
  path_->setText(elidedPath(fullPath_, path_->fontMetrics(), std::max(path_->width(), 1)));
}

bool NoticeCard::eventFilter(QObject *watched, QEvent *event) {
  // The event is only watched, not consumed, so the label still handles its own resize.
  if (watched == path_ && event->type() == QEvent::Resize) elidePath();
  return QFrame::eventFilter(watched, event);
}

}  // namespace korvel::ui
