#include "ui/shell/box_versions.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <algorithm>
#include <QLabel>
#include <QVBoxLayout>

#include "common/counted.h"
#include "ui/box_editor/boxed_scan.h"
#include "ui/common/theme.h"

namespace korvel::ui {
namespace {

// The size asked of the scan's picture: the box editor's, so that the
// picture is one the roll has already, and a box moved by 1 % of the scan
// moves by several of its pixels.
constexpr int kPictureSize = 600;
constexpr int kGap = 12;

}  // namespace

QSize BoxVersions::scanSize(std::size_t count, QSize room) {
  const int n = static_cast<int>(std::clamp<std::size_t>(count, 1, kShown));
  // Side by side, each as wide as the room allows up to the widest; the
  // height of a 3:2 scan, within the room's height.
  const int width = std::min({kWidest, (room.width() - (n - 1) * kGap) / n, room.height() * 3 / 2});
  return QSize(std::max(width, 1), std::max(width * 2 / 3, 1));
}

BoxVersions::BoxVersions(Roll &roll, const std::vector<Versions> &frames, QWidget *parent)
    : QWidget(parent), legend_(new QLabel) {
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 4, 0, 4);
  column->setSpacing(6);
  auto *row = new QHBoxLayout;
  row->setSpacing(kGap);
  // The room of the screen the question shows on, less the box's words,
  // icon and buttons around the scans.
  const QScreen *screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
  const QSize room = screen != nullptr ? screen->availableGeometry().size() - QSize(160, 360) : QSize(kWidest, kWidest);
  const QSize size = scanSize(frames.size(), room);
  for (std::size_t i = 0; i < frames.size() && i < kShown; ++i) {
    const Versions versions = frames[i];
    auto *scan = new BoxedScan(roll, versions.frame, kPictureSize, [versions] {
      return std::vector<BoxOverlay>{
          {versions.rolls, theme::colour(theme::kPrimary), 0.5, false, false},
          {versions.kept, theme::colour(theme::kSecondBox), 0, false, false, Qt::DashLine}};
    });
    scan->setFixedSize(size);
    auto *caption = new QLabel(versions.rolls == versions.kept
                                   ? QStringLiteral("Frame %1: the same box in both").arg(versions.frame + 1)
                                   : QStringLiteral("Frame %1").arg(versions.frame + 1));
    caption->setProperty("role", QStringLiteral("small"));
    caption->setWordWrap(true);
    caption->setFixedWidth(size.width());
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
