// The third step: the colour, density, contrast and saturation of the cut
// frames, their turn and mirrors, and a comparison with their unedited look.
// The stage shows one frame large (zoomable) or the whole roll as a grid;
// every edit applies to all picked frames.
#pragma once

#include <QPointer>

#include "edit/edit.h"
#include "roll/values.h"
#include "ui/preview/frame_preview.h"
#include "ui/preview/zoom_view.h"
#include "ui/steps/roll_grid.h"
#include "ui/steps/step_screen.h"

class QPushButton;

namespace korvel::ui {

class AdjustPanel;
class Filmstrip;
class FramePreview;
class RollGrid;
class StageTools;
class ZoomView;

class AdjustStep : public StepScreen {
  Q_OBJECT

 public:
  explicit AdjustStep(Roll &roll, QWidget *parent = nullptr);
  void refresh() override;

  // A click on a frame: picks it, a run with ⇧, one more with ⌘.
  void tap(int index);
  // The edit of the one-frame view: without slider clicks while the unedited
  // view is on.
  Edit shownEdit() const;
  int previewSize() const;

  AdjustPanel *panel() const { return panel_; }
  StageTools *tools() const { return tools_; }
  QPushButton *originalButton() const { return original_; }
  FramePreview *preview() const { return preview_; }
  ZoomView *zoomView() const { return zoom_; }
  RollGrid *grid() const { return grid_; }
  Filmstrip *filmstrip() const { return filmstrip_; }

  static const QString kOriginalTip;

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void buildView();
  void placeOverlays();
  void refreshView();
  std::optional<QString> changedText(int frame) const;

  QWidget *stageArea_;
  QWidget *stage_ = nullptr;
  StageTools *tools_;
  QPushButton *original_;
  AdjustPanel *panel_;
  QPointer<FramePreview> preview_;
  QPointer<ZoomView> zoom_;
  QPointer<RollGrid> grid_;
  Filmstrip *filmstrip_;
  std::optional<AdjustView> built_;
};

}  // namespace korvel::ui
