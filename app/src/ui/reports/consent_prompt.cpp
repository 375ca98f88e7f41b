/*
 * Floats a card over its parent window and hands the user's answer to Telemetry. Neither button
 * hides the card itself: both call setConsent(), and the changed signal leads to refresh(), which
 * decides whether the card still shows. The place in the corner is worked out anew when the card
 * is shown, when its details open or close, and when the window resizes.
 */
#include "ui/reports/consent_prompt.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "telemetry/telemetry.h"
#include "ui/common/buttons.h"

namespace korvel::ui {

const QString ConsentPrompt::kDetails = QStringLiteral(
    "Crash reports: When something fails: the error message.\n\n"
    "Usage: Steps opened; how many frames are opened, cut and exported, and how long that takes; the raw type; "
    "the colour engine, formats and settings used.\n\n"
    "Never: photos, file or folder names. Reports carry a random ID; turning both off forgets it.");

// The window is the parent and is also watched for resizes, so it must not be null. Telemetry is
// kept by reference and must outlive the card. The child widgets start without a parent and get
// one from the layout.
ConsentPrompt::ConsentPrompt(Telemetry &telemetry, QWidget *window)
    : QFrame(window), telemetry_(telemetry), crashes_(new QCheckBox(QStringLiteral("Crash reports"))),
      usage_(new QCheckBox(QStringLiteral("Usage statistics"))),
      toggle_(makeButton(QStringLiteral("What's sent? \u25B8"), Look::Link)), details_(new QLabel(kDetails)),
      save_(makeButton(QStringLiteral("Save"), Look::Primary, Size::Small)),
      decline_(makeButton(QStringLiteral("No thanks"), Look::Ghost, Size::Small)) {
  setObjectName(QStringLiteral("Card"));
  setFixedWidth(340);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(18, 16, 18, 16);
  column->setSpacing(8);
  auto *title = new QLabel(QStringLiteral("Help improve Korvel Invert"));
  title->setProperty("role", QStringLiteral("title"));
  auto *description = new QLabel(QStringLiteral("Send anonymous reports? No photos, nothing personal."));
  description->setProperty("role", QStringLiteral("muted"));
  description->setWordWrap(true);
  column->addWidget(title);
  column->addWidget(description);
  column->addSpacing(2);
  // Both start unticked: a box the user never touched is no consent, so
  // "Save" agrees only to what was ticked.
  for (QCheckBox *box : {crashes_, usage_}) {
    box->setChecked(false);
    box->setFocusPolicy(Qt::NoFocus);
    box->setCursor(Qt::PointingHandCursor);
    column->addWidget(box);
  }
  toggle_->setStyleSheet(QStringLiteral("text-decoration: none; font-size: 12px;"));
  column->addWidget(toggle_, 0, Qt::AlignLeft);
  details_->setWordWrap(true);
  details_->setProperty("role", QStringLiteral("small"));
  details_->hide();
  column->addWidget(details_);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(decline_);
  buttons->addWidget(save_);
  column->addSpacing(4);
  column->addLayout(buttons);

  connect(toggle_, &QPushButton::clicked, this, [this] {
    detailsOpen_ = !detailsOpen_;
    toggle_->setText(detailsOpen_ ? QStringLiteral("What's sent? \u25BE") : QStringLiteral("What's sent? \u25B8"));
    details_->setVisible(detailsOpen_);
    // The details change the card's height, so without this its bottom edge would move off its
    // place.
    place();
  });
  connect(save_, &QPushButton::clicked, this,
          [this] { telemetry_.setConsent(crashes_->isChecked(), usage_->isChecked()); });
  // Declining sends two refusals whatever is ticked, and still counts as an answer given through
  // setConsent().
  connect(decline_, &QPushButton::clicked, this, [this] { telemetry_.setConsent(false, false); });
  connect(&telemetry_, &Telemetry::changed, this, &ConsentPrompt::refresh);
  window->installEventFilter(this);
  refresh();
}

void ConsentPrompt::refresh() {
  bool shown = Telemetry::available() && !telemetry_.asked();
  setVisible(shown);
  if (shown) {
    place();
    raise();
  }
}

void ConsentPrompt::place() {
  QWidget *window = parentWidget();
  if (!window) return;
  // The size must be settled before it is read below. In a window of 1280 by 800, a card 340 wide
  // and 200 high goes to x = 1280 - 20 - 340 = 920 and y = 800 - 72 - 200 = 528.
  adjustSize();
  move(window->width() - 20 - width(), window->height() - 72 - height());
}

bool ConsentPrompt::eventFilter(QObject *watched, QEvent *event) {
  // No layout of the window holds the card, so it has to follow resizes by hand; the event still
  // goes on to the window.
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  return QFrame::eventFilter(watched, event);
}

}  // namespace korvel::ui
