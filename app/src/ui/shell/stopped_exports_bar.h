// The notices of the roll's exports that stopped before their end, under
// the top bar from the roll's open: each says which frames, as the window
// numbers them and with their raws, that export did not write, and stays
// until the user dismisses it (which lets its record go: the next open
// says nothing more of it). A notice not dismissed comes again at the next
// open.
#pragma once

#include <QStringList>
#include <QWidget>
#include <vector>

#include "roll/export_record.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace korvel {
class Roll;
}

namespace korvel::ui {

class StoppedExportsBar : public QWidget {
  Q_OBJECT

 public:
  explicit StoppedExportsBar(Roll &roll, QWidget *parent = nullptr);

  void refresh();
  // The notices shown, in order, with their "Dismiss" buttons.
  int count() const { return static_cast<int>(rows_.size()); }
  QLabel *text(int row) const { return rows_[static_cast<std::size_t>(row)].text; }
  QPushButton *dismissButton(int row) const { return rows_[static_cast<std::size_t>(row)].dismiss; }

 private:
  void rebuild(const std::vector<StoppedExport> &stopped, const QStringList &told);

  struct Row {
    QWidget *box;
    QLabel *text;
    QPushButton *dismiss;
  };
  Roll &roll_;
  QVBoxLayout *column_;
  std::vector<Row> rows_;
  QStringList shown_;  // the texts of the rows
};

}  // namespace korvel::ui
