/*
 * Shows the same few widgets in two states, chosen by whether the roll is open: an invitation, or
 * the folder's name and frame count. The constructor lays the widgets out once and ends with
 * refresh(), which fills in the texts, icon and button look. A click runs the callback given by
 * the caller, and refresh() must run afterwards for a newly opened roll to appear.
 */
#include "ui/steps/open_step.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/counted.h"
#include "roll/roll.h"
#include "ui/common/buttons.h"
#include "ui/common/icons.h"
#include "ui/common/info_tip.h"
#include "ui/common/theme.h"

namespace korvel::ui {

const QString OpenStep::kInfo = QStringLiteral(
    "A folder of colour negatives: camera photos of film (NEF, ARW, CR2, CR3, RAF, ORF, RW2, DNG\u2026) or "
    "another scanner's raw DNGs. Each frame is found, inverted with the Korvel colour engine and balanced "
    "against the roll.");

// The labels, tip and button are created without a parent; adding them to the layouts below makes
// this screen their owner.
OpenStep::OpenStep(Roll &roll, std::function<void()> pickFolder, QWidget *parent)
    : StepScreen(roll, parent), pickFolder_(std::move(pickFolder)), title_(new QLabel), info_(new InfoTip(kInfo)),
      line_(new QLabel), button_(makeButton(QString(), Look::Primary, Size::Large)) {
  auto *column = new QVBoxLayout(this);
  column->addStretch(1);

  auto *square = new QFrame;
  square->setObjectName(QStringLiteral("OpenIcon"));
  square->setFixedSize(56, 56);
  auto *squareLayout = new QVBoxLayout(square);
  squareLayout->setContentsMargins(0, 0, 0, 0);
  auto *glyph = new QLabel;
  glyph->setPixmap(icons::pixmap(icons::kOpen, 24, theme::colour(theme::kForeground)));
  glyph->setAlignment(Qt::AlignCenter);
  squareLayout->addWidget(glyph);
  column->addWidget(square, 0, Qt::AlignHCenter);
  column->addSpacing(18);

  auto *titleRow = new QHBoxLayout;
  titleRow->setSpacing(8);
  titleRow->addStretch(1);
  title_->setProperty("role", QStringLiteral("heading"));
  titleRow->addWidget(title_);
  titleRow->addWidget(info_, 0, Qt::AlignVCenter);
  titleRow->addStretch(1);
  column->addLayout(titleRow);
  column->addSpacing(6);

  line_->setProperty("role", QStringLiteral("muted"));
  line_->setAlignment(Qt::AlignCenter);
  column->addWidget(line_);
  column->addSpacing(22);

  connect(button_, &QPushButton::clicked, this, [this] {
    // Calling an empty std::function throws, so a screen made without a callback ignores the
    // click.
    if (pickFolder_) pickFolder_();
  });
  column->addWidget(button_, 0, Qt::AlignHCenter);
  column->addStretch(1);
  refresh();
}

void OpenStep::refresh() {
  bool open = roll_.isOpen();
  if (open) {
    QString folder = roll_.folder().value_or(QString());
    // Keeps what follows the last slash: "/Film/r7" becomes "r7". Without a slash lastIndexOf
    // gives -1, so mid starts at 0 and keeps the whole text.
    title_->setText(folder.mid(folder.lastIndexOf('/') + 1));
    line_->setText(counted(static_cast<qint64>(roll_.scans().size()), QStringLiteral("frame")));
    button_->setText(QStringLiteral("Open another"));
    button_->setIcon(icons::icon(icons::kOpen, 16, theme::colour(theme::kForeground)));
    button_->setIconSize(QSize(16, 16));
    // Both branches set the same properties, including this cleared size, so nothing of the other
    // state stays behind when the roll opens or closes.
    button_->setProperty("size", QString());
    setLook(button_, Look::Outline);
  } else {
    title_->setText(QStringLiteral("Open a roll"));
    line_->setText(QStringLiteral("A folder of camera raws or scanner DNGs"));
    button_->setText(QStringLiteral("Open folder"));
    button_->setIcon(icons::icon(icons::kOpen, 20, theme::colour(theme::kPrimaryText)));
    button_->setIconSize(QSize(20, 20));
    button_->setProperty("size", QStringLiteral("lg"));
    setLook(button_, Look::Primary);
  }
  // Qt does not apply style sheet rules again when a dynamic property changes, so this must follow
  // the size and look set above.
  repolish(button_);
  info_->setVisible(!open);
}

QString OpenStep::titleText() const { return title_->text(); }
QString OpenStep::lineText() const { return line_->text(); }

}  // namespace korvel::ui
