#include "ui/steps/side_panel.h"

#include <QVBoxLayout>

namespace korvel::ui {

SidePanel::SidePanel(QWidget *parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("SidePanel"));
  setFixedWidth(kWidth);
  setFrameShape(QFrame::NoFrame);
  // A click in the panel leaves the keyboard focus with the step, whose keys
  // the arrows are: a focused scroll area would take them for scrolling.
  setFocusPolicy(Qt::NoFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(true);
  auto *body = new QWidget;
  body->setObjectName(QStringLiteral("SidePanelBody"));
  column_ = new QVBoxLayout(body);
  column_->setContentsMargins(1, 0, 0, 0);  // the border line on the left
  column_->setSpacing(0);
  setWidget(body);
}

void SidePanel::add(QWidget *group) { column_->addWidget(group); }

void SidePanel::addStretch() { column_->addStretch(1); }

QWidget *makeStage(int margin, QWidget *content) {
  auto *stage = new QWidget;
  stage->setObjectName(QStringLiteral("Stage"));
  stage->setAttribute(Qt::WA_StyledBackground);
  auto *layout = new QVBoxLayout(stage);
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->addWidget(content);
  return stage;
}

}  // namespace korvel::ui
