// One line of a side panel: the label, an optional information mark, and the
// row's control at the right end. A disabled row is drawn at 45% opacity; the
// control decides itself whether it reacts.
#pragma once

#include <QWidget>
#include <optional>

class QGraphicsOpacityEffect;
class QLabel;

namespace korvel::ui {

class InfoTip;

class PanelRow : public QWidget {
  Q_OBJECT

 public:
  PanelRow(const QString &label, const std::optional<QString> &help, QWidget *trailing, QWidget *parent = nullptr);

  void setRowEnabled(bool enabled);
  bool rowEnabled() const { return enabled_; }
  // The opacity the row is drawn at.
  double opacity() const;
  QLabel *label() const { return label_; }
  InfoTip *help() const { return help_; }
  QWidget *trailing() const { return trailing_; }

 private:
  QLabel *label_;
  InfoTip *help_ = nullptr;
  QWidget *trailing_;
  QGraphicsOpacityEffect *fade_;
  bool enabled_ = true;
};

}  // namespace korvel::ui
