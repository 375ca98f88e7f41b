// A tooltip for any element: it shows `content` when the pointer rests on
// the element (after `wait`, when one is given), gives the element a cursor,
// and can call an action on a click. The object is also the controller that
// lets its owner open and close the tooltip.
#pragma once

#include <QCursor>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <optional>

#include "ui/common/tip_popup.h"

namespace korvel::ui {

class HoverTip : public QObject {
  Q_OBJECT

 public:
  struct Options {
    std::optional<Qt::CursorShape> cursor;  // none: the child's own cursor
    std::optional<int> waitMs;              // none: the platform's tooltip wait
    std::function<void()> onTap;
    int maxWidth = 0;                       // 0: as wide as the text
    double lineHeight = 1.0;
  };

  HoverTip(QWidget *child, const QString &content, Options options);

  void setContent(const QString &content);
  QString content() const { return content_; }
  void open();
  void close();
  bool isOpen() const;

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  QPointer<QWidget> child_;
  QString content_;
  Options options_;
  QTimer wait_;
  TipPopup *popup_ = nullptr;
};

// The child with a tooltip showing `text` when the pointer rests on it; with
// no text, the child alone (no tooltip, cursor untouched).
void tip(QWidget *child, const std::optional<QString> &text);

}  // namespace korvel::ui
