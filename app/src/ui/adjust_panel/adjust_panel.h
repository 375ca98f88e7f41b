// The side panel of the Adjust step: the roll-wide settings (colour engine,
// one colour for the roll, sharpening) and the picked frames' colour: copy,
// paste and reset, the grey pick and the six colour sliders. Every frame edit
// goes to all picked frames at once.
#pragma once

#include <QWidget>
#include <vector>

class QComboBox;

namespace korvel {
class Roll;
}

namespace korvel::ui {

class PanelGroup;
class PanelRow;
class SliderRow;
class Switch;
class ToolButton;
class WhiteBalanceButton;

class AdjustPanel : public QWidget {
  Q_OBJECT

 public:
  explicit AdjustPanel(Roll &roll, QWidget *parent = nullptr);
  void refresh();

  // "Quorix 3: ...\n\nQuorix 2.4: ..."
  QString engineInfo() const;

  QComboBox *engineSelect() const { return engine_; }
  Switch *colourLock() const { return lock_; }
  QComboBox *sharpenSelect() const { return sharpen_; }
  PanelRow *sharpenRow() const { return sharpenRow_; }
  PanelGroup *framesGroup() const { return frames_; }
  ToolButton *copyTool() const { return copy_; }
  ToolButton *pasteTool() const { return paste_; }
  ToolButton *resetTool() const { return reset_; }
  WhiteBalanceButton *pickGrey() const { return pick_; }
  SliderRow *sliderRow(const QString &id) const;

  static const QString kNotAdjustable;

 private:
  void fillEngines();
  void fillSharpen();

  Roll &roll_;
  PanelRow *engineRow_;
  QComboBox *engine_;
  Switch *lock_;
  QComboBox *sharpen_;
  PanelRow *sharpenRow_;
  PanelGroup *frames_;
  ToolButton *copy_;
  ToolButton *paste_;
  ToolButton *reset_;
  WhiteBalanceButton *pick_;
  std::vector<SliderRow *> sliders_;
  QString enginesShown_;
  QString sharpenShown_;
};

}  // namespace korvel::ui
