// The keyboard hints of a step: an icon whose tooltip lists every hint (and
// the two that always apply), then one 22-point line of key caps and texts
// that shows the hints that fit.
#pragma once

#include <QWidget>

#include "ui/common/hint.h"

class QLabel;

namespace korvel::ui {

class HoverTip;

// The line of caps itself: it paints the hints in order and cuts off those
// that do not fit its width.
class HintLine : public QWidget {
  Q_OBJECT

 public:
  explicit HintLine(QWidget *parent = nullptr);
  void setHints(Hints hints);
  const Hints &hints() const { return hints_; }
  // How many hints the present width shows.
  int visibleCount() const;
  // Width of one hint as painted.
  int hintWidth(const Hint &hint) const;

  QSize sizeHint() const override { return {200, 22}; }
  QSize minimumSizeHint() const override { return {0, 22}; }

 protected:
  void paintEvent(QPaintEvent *event) override;

 private:
  QFont capFont() const;
  QFont textFont() const;
  int capWidth(const QString &key) const;
  Hints hints_;
};

class KeyHints : public QWidget {
  Q_OBJECT

 public:
  explicit KeyHints(QWidget *parent = nullptr);

  void setHints(const Hints &hints);
  const Hints &hints() const { return line_->hints(); }
  // The icon's tooltip text: one line per hint, then the two fixed hints.
  QString tooltipText() const;
  HintLine *line() const { return line_; }
  HoverTip &tipController() { return *tip_; }

  // The two hints that every step has.
  static Hints fixedHints();

 private:
  QLabel *icon_;
  HoverTip *tip_;
  HintLine *line_;
};

}  // namespace korvel::ui
