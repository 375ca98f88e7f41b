/*
 * Stacks a fixed-height header row over a column of body elements. The header holds title and
 * subtitle at the left and, past a stretch, the tools at the right; the information mark is
 * created on demand and inserted between the subtitle and that stretch. The subtitle label shows a
 * shortened text, so the whole one is kept beside it as a property.
 */
#include "ui/common/panel_group.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/common/info_tip.h"

namespace korvel::ui {

PanelGroup::PanelGroup(const QString &title, QWidget *parent)
    : QFrame(parent), title_(new QLabel(title)), subtitle_(new QLabel) {
  setObjectName(QStringLiteral("PanelGroup"));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(16, 12, 16, 14);
  outer->setSpacing(0);

  auto *headerRow = new QWidget;
  headerRow->setFixedHeight(28);
  header_ = new QHBoxLayout(headerRow);
  header_->setContentsMargins(0, 0, 0, 0);
  header_->setSpacing(0);
  title_->setProperty("role", QStringLiteral("title"));
  subtitle_->setProperty("role", QStringLiteral("small"));
  subtitle_->setMinimumWidth(0);
  subtitle_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // Hidden explicitly, so that showing the group does not show it too.
  subtitle_->hide();
  header_->addWidget(title_);
  header_->addSpacing(8);
  header_->addWidget(subtitle_);
  tools_ = new QHBoxLayout;
  tools_->setSpacing(2);
  header_->addStretch(1);
  header_->addLayout(tools_);
  outer->addWidget(headerRow);
  outer->addSpacing(8);

  body_ = new QVBoxLayout;
  body_->setContentsMargins(0, 0, 0, 0);
  body_->setSpacing(6);
  outer->addLayout(body_);
}

void PanelGroup::setTitle(const QString &title) { title_->setText(title); }
QString PanelGroup::title() const { return title_->text(); }

void PanelGroup::setSubtitle(const std::optional<QString> &subtitle) {
  // An empty string still counts as a subtitle; only nullopt hides the label.
  subtitle_->setVisible(subtitle.has_value());
  QString text = subtitle.value_or(QString());
  subtitle_->setProperty("fullText", text);
  subtitle_->setToolTip(text);
  // Cut to 150 wide with the dots at the end.
  subtitle_->setText(subtitle_->fontMetrics().elidedText(text, Qt::ElideRight, 150));
}

// isVisibleTo() gives the right answer even while the group itself is not on the screen, where
// isVisible() would be false.
QString PanelGroup::subtitle() const { return subtitle_->isVisibleTo(this) ? subtitle_->property("fullText").toString() : QString(); }

void PanelGroup::setInfo(const std::optional<QString> &text, bool warning) {
  // A mark takes its warning look at construction, so a change of look needs a new mark, while a
  // change of text alone keeps the old one.
  if (info_ && (!text || warning != infoWarning_)) {
    // Deleting the holder deletes the mark inside it and takes both out of the header; a pointer
    // got earlier from info() is no longer valid.
    delete info_->parentWidget();
    info_ = nullptr;
  }
  if (!text) return;
  if (info_ == nullptr) {
    // 6 points after the subtitle (or the title), then the mark.
    auto *holder = new QWidget;
    auto *holderLayout = new QHBoxLayout(holder);
    holderLayout->setContentsMargins(6, 0, 0, 0);
    info_ = new InfoTip(*text, warning);
    infoWarning_ = warning;
    holderLayout->addWidget(info_);
    // The header holds title, gap and subtitle at 0 to 2, so the mark goes in at 3, before the
    // stretch.
    header_->insertWidget(header_->indexOf(subtitle_) + 1, holder);
  } else {
    info_->setText(*text);
  }
}

void PanelGroup::addTool(QWidget *tool) { tools_->addWidget(tool); }

void PanelGroup::addBody(QWidget *element) { body_->addWidget(element); }

}  // namespace korvel::ui
