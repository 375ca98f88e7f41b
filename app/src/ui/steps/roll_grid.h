// All frames of the roll as a grid of 3:2 tiles, as large as the space
// allows: the Adjust step's grid view and the Export step's choosing grid.
#pragma once

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace korvel {
class Roll;
}

namespace korvel::ui {

class ChangedDot;
class FrameBadge;
class FramePreview;

// One tile: the frame's picture with its number, corner element and dot.
class GridTile : public QWidget {
  Q_OBJECT

 public:
  enum class Border { Plain, Picked, Current };

  GridTile(Roll &roll, int index, int previewSize, QWidget *corner, QWidget *parent = nullptr);

  void set(Border border, bool dimmed, bool picked, const std::optional<QString> &changed, int previewSize);
  int index() const { return index_; }
  Border border() const { return border_; }
  bool dimmed() const { return dimmed_; }
  double opacity() const { return dimmed_ ? 0.25 : 1.0; }
  FramePreview *preview() const { return preview_; }
  FrameBadge *badge() const { return badge_; }
  QWidget *corner() const { return corner_; }
  ChangedDot *dot() const { return dot_; }

 signals:
  void clicked(int index);
  void doubleClicked(int index);

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;

 private:
  void placeMarks();

  Roll &roll_;
  int index_;
  Border border_ = Border::Plain;
  bool dimmed_ = false;
  FramePreview *preview_;
  FrameBadge *badge_;
  QWidget *corner_;
  ChangedDot *dot_;
};

class RollGrid : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kGap = 8;

  struct Options {
    bool showCurrent = true;
    std::function<void(int)> onClick;
    std::function<void(int)> onDoubleClick;                 // optional
    std::function<bool(int)> isPicked;
    std::function<std::optional<QString>(int)> changed;     // optional
    std::function<bool(int)> isDimmed;                      // optional
    std::function<QWidget *(int)> makeCorner;               // optional
    std::function<void(int, QWidget *)> updateCorner;       // optional
  };

  struct Tiling {
    int columns = 1;
    int rows = 1;
    int tileWidth = 0;
    int tileHeight = 0;
  };
  // The column count whose tiles are largest for n frames in W × H (ties keep
  // fewer columns); tiles are 3 : 2.
  static Tiling tiling(int n, double width, double height);

  RollGrid(Roll &roll, Options options, QWidget *parent = nullptr);
  void refresh();
  int count() const { return static_cast<int>(tiles_.size()); }
  GridTile *tile(int index) const { return tiles_.at(static_cast<std::size_t>(index)); }
  int previewSize() const;

 protected:
  void resizeEvent(QResizeEvent *event) override;

 private:
  void layoutTiles();

  Roll &roll_;
  Options options_;
  std::vector<GridTile *> tiles_;
};

}  // namespace korvel::ui
