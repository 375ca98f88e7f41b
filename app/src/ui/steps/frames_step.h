// The second step: the crop box of every scan, checked and corrected before
// the frames are cut. The current scan fills the stage with the box editor;
// the side panel holds the frame's and the roll's box tools; the filmstrip
// shows every scan with its box.
#pragma once

#include <QPointer>

#include "ui/box_editor/box_editor.h"
#include "ui/steps/step_screen.h"

class QLabel;
class QPushButton;

namespace korvel::ui {

class BoxEditor;
class Filmstrip;
class PanelGroup;
class StraightenRow;

class FramesStep : public StepScreen {
  Q_OBJECT

 public:
  explicit FramesStep(Roll &roll, QWidget *parent = nullptr);
  void refresh() override;

  // The frame's box differs from the one found on its scan.
  static bool moved(const Roll &roll, int frame);
  // The stage has its pictures: the current scan and the thumbnails in
  // sight are drawn (or say why they cannot be). True while the screen is
  // not shown.
  bool picturesShown() const;

  BoxEditor *editor() const { return editor_; }
  Filmstrip *filmstrip() const { return filmstrip_; }
  PanelGroup *frameGroup() const { return frameGroup_; }
  QLabel *badge() const { return badge_; }
  QLabel *boxSize() const { return boxSize_; }
  StraightenRow *straighten() const { return straighten_; }
  QPushButton *copyButton() const { return copy_; }
  QPushButton *pasteButton() const { return paste_; }
  QPushButton *resetButton() const { return reset_; }
  QPushButton *toAllButton() const { return toAll_; }
  QPushButton *resetAllButton() const { return resetAll_; }

  static const QString kInfo;

 signals:
  // The stage's pictures are all drawn now (picturesShown).
  void picturesDrawn();

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  QWidget *buildSide();
  void turnBy(double degrees);
  void lookAtPictures();

  QWidget *stageBody_;
  QPointer<BoxEditor> editor_;
  Filmstrip *filmstrip_;
  PanelGroup *frameGroup_;
  QLabel *badge_;
  QLabel *boxSize_;
  StraightenRow *straighten_;
  QPushButton *copy_;
  QPushButton *paste_;
  QPushButton *reset_;
  QPushButton *toAll_;
  QPushButton *resetAll_;
};

}  // namespace korvel::ui
