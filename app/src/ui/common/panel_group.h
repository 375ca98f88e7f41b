// A section of a side panel: a 28-point header with the title, an optional
// subtitle, information mark and tools at its right end, then the body
// elements, each as wide as the group; a border line closes it at the bottom.
#pragma once

#include <QFrame>
#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace korvel::ui {

class InfoTip;

class PanelGroup : public QFrame {
  Q_OBJECT

 public:
  explicit PanelGroup(const QString &title, QWidget *parent = nullptr);

  void setTitle(const QString &title);
  QString title() const;
  // None hides the subtitle.
  void setSubtitle(const std::optional<QString> &subtitle);
  QString subtitle() const;
  // None hides the information mark.
  void setInfo(const std::optional<QString> &text, bool warning = false);
  InfoTip *info() const { return info_; }
  void addTool(QWidget *tool);
  void addBody(QWidget *element);

 private:
  QLabel *title_;
  QLabel *subtitle_;
  InfoTip *info_ = nullptr;
  bool infoWarning_ = false;
  QHBoxLayout *header_;
  QHBoxLayout *tools_;
  QVBoxLayout *body_;
};

}  // namespace korvel::ui
