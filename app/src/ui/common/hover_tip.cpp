/*
 * Shows a popup once the pointer has rested on a widget for a while. An event filter on the widget
 * starts a single-shot timer on entry, the timer calls open(), and leaving or hiding the widget
 * calls close(), which also cancels a pending wait.
 */
#include "ui/common/hover_tip.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QWidget>

namespace korvel::ui {

HoverTip::HoverTip(QWidget *child, const QString &content, Options options)
    : QObject(child), child_(child), content_(content), options_(std::move(options)) {
  wait_.setSingleShot(true);
  int wait = options_.waitMs.value_or(child->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay));
  wait_.setInterval(wait);
  connect(&wait_, &QTimer::timeout, this, &HoverTip::open);
  if (options_.cursor) child->setCursor(*options_.cursor);
  child->setAttribute(Qt::WA_Hover);
  child->installEventFilter(this);
}

void HoverTip::setContent(const QString &content) {
  content_ = content;
  // An open popup changes its text in place.
  if (popup_) popup_->setText(content);
}

void HoverTip::open() {
  wait_.stop();
  if (!child_ || content_.isEmpty()) return;
  // The popup is made on first use and then kept; close() only hides it.
  if (popup_ == nullptr) {
    popup_ = new TipPopup(child_);
    popup_->setLineHeight(options_.lineHeight);
    if (options_.maxWidth > 0) popup_->setMaxTextWidth(options_.maxWidth);
  }
  popup_->setText(content_);
  popup_->popUp();
}

void HoverTip::close() {
  wait_.stop();
  if (popup_) popup_->hide();
}

bool HoverTip::isOpen() const { return popup_ != nullptr && popup_->isVisible(); }

bool HoverTip::eventFilter(QObject *watched, QEvent *event) {
  if (watched == child_) {
    switch (event->type()) {
      case QEvent::Enter:
        if (!isOpen()) wait_.start();
        break;
      case QEvent::Leave:
      case QEvent::Hide:
        close();
        break;
      case QEvent::ToolTip:
        return true;  // this object shows the tip, not the platform
      case QEvent::MouseButtonRelease:
        if (options_.onTap && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
            child_->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
          options_.onTap();
          return true;
        }
        break;
      case QEvent::MouseButtonPress:
        // With a tap handler the widget never sees the press, so it does not act on the click
        // itself.
        if (options_.onTap) return true;
        break;
      default:
        break;
    }
  }
  return QObject::eventFilter(watched, event);
}

// Sets the platform's own tooltip, or clears it when there is no text. On a widget with a HoverTip
// it would not appear, since the filter above swallows the ToolTip event.
void tip(QWidget *child, const std::optional<QString> &text) { child->setToolTip(text.value_or(QString())); }

}  // namespace korvel::ui
