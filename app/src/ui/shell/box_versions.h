// Both versions of the boxes of the frames a question asks between (the
// roll's and a kept edit's): each frame's own scan with the roll's box
// drawn over it in a white line and the kept one in a dashed yellow line,
// named under it; the first few frames, and how many more.
#pragma once

#include <QWidget>
#include <vector>

#include "roll/box.h"

class QLabel;

namespace korvel {
class Roll;
}

namespace korvel::ui {

class BoxedScan;

class BoxVersions : public QWidget {
  Q_OBJECT

 public:
  struct Versions {
    int frame = 0;
    Box rolls;
    Box kept;
  };
  BoxVersions(Roll &roll, const std::vector<Versions> &frames, QWidget *parent = nullptr);

  // The scans shown, in frame order.
  const std::vector<BoxedScan *> &scans() const { return scans_; }
  // The name under each scan, and the line under them all.
  const std::vector<QLabel *> &captions() const { return captions_; }
  QLabel *legend() const { return legend_; }

  static constexpr std::size_t kShown = 3;
  // The long side a scan has where the screen has room: a 1 % move of a
  // box is then some five pixels.
  static constexpr int kWidest = 480;
  // The size of each of `count` scans shown side by side in `room`.
  static QSize scanSize(std::size_t count, QSize room);

 private:
  std::vector<BoxedScan *> scans_;
  std::vector<QLabel *> captions_;
  QLabel *legend_;
};

}  // namespace korvel::ui
