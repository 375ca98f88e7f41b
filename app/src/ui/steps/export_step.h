// The fourth step: which frames to export, into which folder, in which
// formats, and the result of the last export. Everything comes from the roll
// and every control calls a roll operation; the export itself is the step
// bar's forward action.
#pragma once

#include "ui/steps/step_screen.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace korvel::ui {

class PanelGroup;
class RollGrid;

class ExportStep : public StepScreen {
  Q_OBJECT

 public:
  explicit ExportStep(Roll &roll, QWidget *parent = nullptr);
  void refresh() override;

  // "~/Film/r7/positives" for a path under HOME, else the path unchanged.
  static QString shortForm(const QString &path);
  QString infoText() const;

  RollGrid *grid() const { return grid_; }
  PanelGroup *group() const { return group_; }
  QLabel *countLabel() const { return count_; }
  QPushButton *allButton() const { return all_; }
  QLabel *folderLabel() const { return folder_; }
  QWidget *folderLine() const { return folderLine_; }
  QPushButton *changeButton() const { return change_; }
  QCheckBox *tiff() const { return tiff_; }
  QCheckBox *jpeg() const { return jpeg_; }
  QLabel *pickFormat() const { return pickFormat_; }
  QWidget *exportedRow() const { return exported_; }
  QLabel *exportedLabel() const { return exportedText_; }
  QPushButton *showButton() const { return show_; }
  // Why the last export failed, shown until the next export.
  QLabel *failedLabel() const { return failed_; }
  // Why the export that runs, or the last one, has no record in the state
  // folder, shown until the next export.
  QLabel *recordProblemLabel() const { return recordProblem_; }
  // Shown while the export folder cannot be written.
  QLabel *folderProblemLabel() const { return folderProblem_; }
  // How many files of the export's names the folder holds already, which
  // the export replaces; hidden when there are none.
  QLabel *replacedLabel() const { return replaced_; }
  static QString replacedText(qsizetype files);

  // "Show in Finder" on a Mac, "Show in folder" elsewhere.
  static const QString kShowText;

 signals:
  // "Show in folder" found no file manager to start, or its launcher failed.
  void folderNotShown(const QString &folder);

 protected:
  void keyPressEvent(QKeyEvent *event) override;
  void showEvent(QShowEvent *event) override;

 private:
  RollGrid *grid_;
  PanelGroup *group_;
  QLabel *count_;
  QPushButton *all_;
  QLabel *folder_;
  QWidget *folderLine_;
  QPushButton *change_;
  QCheckBox *tiff_;
  QCheckBox *jpeg_;
  QLabel *pickFormat_;
  QWidget *exported_;
  QLabel *exportedText_;
  QPushButton *show_;
  QLabel *failed_;
  QLabel *recordProblem_;
  QLabel *folderProblem_;
  QLabel *replaced_;
};

}  // namespace korvel::ui
