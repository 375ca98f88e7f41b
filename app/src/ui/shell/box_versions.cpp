#include "ui/shell/box_versions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/counted.h"
#include "ui/box_editor/boxed_scan.h"
#include "ui/common/theme.h"

namespace korvel::ui {
namespace {

constexpr int kScanWidth = 220, kScanHeight = 150;
// The size asked of the scan's picture: the Frames step's thumbnails', so
// that the picture is the one the roll has already.
constexpr int kPictureSize = 320;

}  // namespace

BoxVersions::BoxVersions(Roll &roll, const std::vector<Versions> &frames, QWidget *parent)
    : QWidget(parent), legend_(new QLabel) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(6);
  auto *row = new QHBoxLayout;
  row->setSpacing(12);
  for (std::size_t i = 0; i < frames.size() && i < kShown; ++i) {
    const Versions versions = frames[i];
    auto *scan = new BoxedScan(roll, versions.frame, kPictureSize, [versions] {
      return std::vector<BoxOverlay>{
          {versions.rolls, theme::colour(theme::kPrimary), 0.5, false, false},
          {versions.kept, theme::colour(theme::kSecondBox), 0, false, false, Qt::DashLine}};
    });
    scan->setFixedSize(kScanWidth, kScanHeight);
    auto *caption = new QLabel(versions.rolls == versions.kept
                                   ? QStringLiteral("Frame %1: the same box in both").arg(versions.frame + 1)
                                   : QStringLiteral("Frame %1").arg(versions.frame + 1));
    caption->setProperty("role", QStringLiteral("small"));
    caption->setWordWrap(true);
    caption->setFixedWidth(kScanWidth);
    auto *cell = new QVBoxLayout;
    cell->setSpacing(4);
    cell->addWidget(scan);
    cell->addWidget(caption);
    row->addLayout(cell);
    scans_.push_back(scan);
    captions_.push_back(caption);
  }
  row->addStretch(1);
  column->addLayout(row);
  QString legend = QStringLiteral("White line: the roll's box. Dashed yellow line: the kept one.");
  if (frames.size() > kShown)
    legend += QStringLiteral(" And %1, not shown here.")
                  .arg(counted(static_cast<qint64>(frames.size() - kShown), QStringLiteral("more frame")));
  legend_->setText(legend);
  legend_->setProperty("role", QStringLiteral("small"));
  legend_->setWordWrap(true);
  column->addWidget(legend_);
}

}  // namespace korvel::ui
