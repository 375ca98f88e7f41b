/*
 * Fits one tile per scan into the widget at the largest size that shows them all without
 * scrolling. refresh() creates the tiles, then layoutTiles() places them and asks the option
 * callbacks how each should look; a resize runs the layout again. Tiles keep only an index and
 * report clicks with it, which the grid hands to its callbacks.
 */
#include "ui/steps/roll_grid.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "roll/roll.h"
#include "ui/common/theme.h"
#include "ui/filmstrip/changed_dot.h"
#include "ui/filmstrip/frame_badge.h"
#include "ui/preview/frame_preview.h"

namespace korvel::ui {

// ---- one tile ---------------------------------------------------------------

GridTile::GridTile(Roll &roll, int index, int previewSize, QWidget *corner, QWidget *parent)
    : QWidget(parent), roll_(roll), index_(index),
      preview_(new FramePreview(roll, {index, previewSize, roll.editOf(index), false, false}, Fit::Contain, this)),
      badge_(new FrameBadge(index + 1, false, this)), corner_(corner), dot_(new ChangedDot(QString(), this)) {
  setCursor(Qt::PointingHandCursor);
  // The preview and corner cover much of the tile, so they let the mouse through and the tile gets
  // the clicks.
  preview_->setAttribute(Qt::WA_TransparentForMouseEvents);
  if (corner_) {
    corner_->setParent(this);
    corner_->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  dot_->hide();
  // The effect is installed once and switched on and off by set(), whose cast relies on it being
  // there.
  auto *fade = new QGraphicsOpacityEffect(this);
  fade->setOpacity(0.25);
  fade->setEnabled(false);
  setGraphicsEffect(fade);
}

void GridTile::set(Border border, bool dimmed, bool picked, const std::optional<QString> &changed, int previewSize) {
  border_ = border;
  dimmed_ = dimmed;
  static_cast<QGraphicsOpacityEffect *>(graphicsEffect())->setEnabled(dimmed);
  badge_->set(index_ + 1, picked);
  dot_->setVisible(changed.has_value());
  if (changed) dot_->setText(*changed);
  preview_->setSettings({index_, previewSize, roll_.editOf(index_), false, false});
  // Runs after the badge, dot text and corner are up to date, because the marks are placed by
  // their sizes.
  placeMarks();
  update();
}

void GridTile::placeMarks() {
  // The 3 pixel margin keeps the preview off the border, which is at most 2 wide.
  preview_->setGeometry(rect().adjusted(3, 3, -3, -3));
  badge_->move(6, 6);
  if (corner_) {
    corner_->adjustSize();
    corner_->move(width() - 6 - corner_->width(), 6);
    corner_->raise();
  }
  // Leaves 6 pixels to the right and bottom edges: an 8 wide dot on a 200 wide tile sits at 186
  // and ends at 194.
  dot_->move(width() - 8 - dot_->width() + 2, height() - 8 - dot_->height() + 2);
  badge_->raise();
  dot_->raise();
}

void GridTile::resizeEvent(QResizeEvent *) { placeMarks(); }

void GridTile::paintEvent(QPaintEvent *) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  double line = border_ == Border::Plain ? 1 : 2;
  QRgb colour = border_ == Border::Current ? theme::kPrimary : border_ == Border::Picked ? theme::kMutedText : theme::kBorder;
  painter.setBrush(Qt::black);
  painter.setPen(QPen(theme::colour(colour), line));
  // A pen is centred on its path, so moving in by half its width keeps the whole stroke inside the
  // tile.
  double half = line / 2;
  painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), 6, 6);
}

void GridTile::mouseReleaseEvent(QMouseEvent *event) {
  // Letting go outside the tile cancels the click. Qt also sends a release after each press of a
  // double click, so clicked comes both before and after doubleClicked.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked(index_);
}

void GridTile::mouseDoubleClickEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked(index_);
}

// ---- the grid ---------------------------------------------------------------

RollGrid::Tiling RollGrid::tiling(int n, double width, double height) {
  Tiling best;
  double bestSize = -1;
  for (int k = 1; k <= std::max(1, n); ++k) {
    int rows = (n + k - 1) / k;
    // Tiles are 3:2, so the height limit times 1.5 is a width. Gaps aside, 6 tiles in 900 x 600
    // get min(450, 300) = 300 with 2 columns and min(300, 450) = 300 with 3; the strict comparison
    // below keeps the first, 2 columns of 300 x 200 tiles.
    double size = std::min((width - (k - 1) * double(kGap)) / k, (height - (rows - 1) * double(kGap)) / rows * 1.5);
    if (size > bestSize) {
      bestSize = size;
      best.columns = k;
      best.rows = std::max(1, rows);
    }
  }
  // A widget smaller than its gaps would give a size of zero or less, so the width is held at 1 or
  // more.
  bestSize = std::max(bestSize, 1.0);
  best.tileWidth = static_cast<int>(std::floor(bestSize));
  best.tileHeight = static_cast<int>(std::floor(bestSize / 1.5));
  return best;
}

RollGrid::RollGrid(Roll &roll, Options options, QWidget *parent)
    : QWidget(parent), roll_(roll), options_(std::move(options)) {
  refresh();
}

int RollGrid::previewSize() const {
  Tiling t = tiling(count(), width(), height());
  // Rounds up to steps of 250 device pixels, so small resizes mostly ask for the same preview: a
  // 300 wide tile at ratio 2 needs 600 and gets 750.
  int size = static_cast<int>(std::ceil(t.tileWidth * devicePixelRatioF() / 250.0)) * 250;
  return std::clamp(size, 250, 1500);
}

void RollGrid::refresh() {
  int n = static_cast<int>(roll_.scans().size());
  // Tiles are rebuilt only when the number of scans changes; otherwise they stay and take their
  // new state in layoutTiles().
  if (n != count()) {
    for (GridTile *tile : tiles_) delete tile;
    tiles_.clear();
    for (int i = 0; i < n; ++i) {
      QWidget *corner = options_.makeCorner ? options_.makeCorner(i) : nullptr;
      auto *tile = new GridTile(roll_, i, 250, corner, this);
      connect(tile, &GridTile::clicked, this, [this](int index) {
        if (options_.onClick) options_.onClick(index);
      });
      connect(tile, &GridTile::doubleClicked, this, [this](int index) {
        if (options_.onDoubleClick) options_.onDoubleClick(index);
      });
      // A child added to a parent that is already visible stays hidden until it is shown.
      tile->show();
      tiles_.push_back(tile);
    }
  }
  layoutTiles();
}

void RollGrid::layoutTiles() {
  int n = count();
  if (n == 0) return;
  Tiling t = tiling(n, width(), height());
  int size = previewSize();
  int blockWidth = t.columns * t.tileWidth + (t.columns - 1) * kGap;
  int blockHeight = t.rows * t.tileHeight + (t.rows - 1) * kGap;
  int left = (width() - blockWidth) / 2, top = (height() - blockHeight) / 2;
  for (int i = 0; i < n; ++i) {
    GridTile *tile = tiles_[static_cast<std::size_t>(i)];
    int column = i % t.columns, row = i / t.columns;
    tile->setGeometry(left + column * (t.tileWidth + kGap), top + row * (t.tileHeight + kGap), t.tileWidth,
                      t.tileHeight);
    bool picked = options_.isPicked && options_.isPicked(i);
    bool current = options_.showCurrent && i == roll_.current();
    // Current wins over picked for the border, while the badge still gets the picked state.
    auto border = current ? GridTile::Border::Current : picked ? GridTile::Border::Picked : GridTile::Border::Plain;
    bool dimmed = options_.isDimmed && options_.isDimmed(i);
    std::optional<QString> changed = options_.changed ? options_.changed(i) : std::nullopt;
    // The corner is updated before set(), which measures and places it.
    if (options_.updateCorner && tile->corner()) options_.updateCorner(i, tile->corner());
    tile->set(border, dimmed, picked, changed, size);
  }
}

void RollGrid::resizeEvent(QResizeEvent *) { layoutTiles(); }

}  // namespace korvel::ui
