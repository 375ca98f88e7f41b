/*
 * Lays out a grid of equal cells under a title band and fills them in list order, shrinking each
 * picture just before it is drawn. The averages are taken on the sample values as they stand,
 * three per pixel in row order, and scaled to 8 bits with no change of encoding. Drawing the text
 * needs a live QGuiApplication, which the caller must have created first.
 */
#include "contact_sheet.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace korvel::measure {

QImage thumbnail(const Picture &picture, int size) {
  const double longer = static_cast<double>(std::max(picture.rows, picture.columns));
  const double scale = longer > size ? size / longer : 1.0;
  const int w = std::max(1, static_cast<int>(std::lround(picture.columns * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(picture.rows * scale)));
  QImage out(w, h, QImage::Format_RGB888);
  // An empty picture still gets a 1x1 image, and the ranges below span at least one pixel, so the
  // loop would read a sample that does not exist.
  if (picture.rows == 0 || picture.columns == 0) {
    out.fill(Qt::black);
    return out;
  }
  for (int y = 0; y < h; ++y) {
    const auto y0 = static_cast<std::size_t>(y * picture.rows / h);
    // Neighbouring ranges meet without gap or overlap: 1000 rows shrunk to 320 average rows 0 to
    // 2, then 3 to 5.
    const auto y1 = std::max(y0 + 1, static_cast<std::size_t>((y + 1) * picture.rows / h));
    uchar *line = out.scanLine(y);
    for (int x = 0; x < w; ++x) {
      const auto x0 = static_cast<std::size_t>(x * picture.columns / w);
      const auto x1 = std::max(x0 + 1, static_cast<std::size_t>((x + 1) * picture.columns / w));
      Rgb sum{};
      for (std::size_t sy = y0; sy < y1; ++sy)
        for (std::size_t sx = x0; sx < x1; ++sx)
          for (std::size_t c = 0; c < 3; ++c) sum[c] += picture.samples[(sy * picture.columns + sx) * 3 + c];
      const double n = static_cast<double>((y1 - y0) * (x1 - x0));
      for (std::size_t c = 0; c < 3; ++c)
        line[x * 3 + c] = static_cast<uchar>(std::lround(std::clamp(sum[c] / n, 0.0, 1.0) * 255));
    }
  }
  return out;
}

QImage contact_sheet(const std::vector<SheetFrame> &frames, const std::string &title, int columns) {
  // No more columns than frames, so a short roll leaves no blank width, and at least 1 because the
  // layout divides by it.
  columns = std::max(1, std::min(columns, static_cast<int>(std::max<std::size_t>(frames.size(), 1))));
  // Rounds up: 7 frames in 3 columns take 3 rows, and an empty list takes none.
  const int rows = static_cast<int>((frames.size() + columns - 1) / columns);
  const int cell_w = kThumbnailSize + kSheetGap, cell_h = kThumbnailSize + kLabelHeight + kSheetGap;
  QImage sheet(kSheetGap + columns * cell_w, kTitleHeight + kSheetGap + rows * cell_h, QImage::Format_RGB888);
  sheet.fill(QColor(24, 24, 27));
  QPainter painter(&sheet);
  painter.setPen(QColor(228, 228, 231));
  QFont font = painter.font();
  font.setPixelSize(18);
  painter.setFont(font);
  painter.drawText(QRect(kSheetGap, 0, sheet.width() - 2 * kSheetGap, kTitleHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromStdString(title));
  font.setPixelSize(13);
  painter.setFont(font);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const int left = kSheetGap + static_cast<int>(i % columns) * cell_w;
    const int top = kTitleHeight + static_cast<int>(i / columns) * cell_h;
    const QImage thumb = thumbnail(frames[i].picture, kThumbnailSize);
    // Centred in its square, so frames of either orientation line up.
    painter.drawImage(left + (kThumbnailSize - thumb.width()) / 2, top + (kThumbnailSize - thumb.height()) / 2, thumb);
    painter.drawText(QRect(left, top + kThumbnailSize, kThumbnailSize, kLabelHeight), Qt::AlignCenter,
                     QString::fromStdString(frames[i].label));
  }
  return sheet;
}

}  // namespace korvel::measure
