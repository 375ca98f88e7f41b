// A frame's RGB pixels read a row at a time: an image's own rows, a scan's
// box turned upright by its angle, or such rows scaled to a new width. Each
// row is worked out where it is read, so the steps from a scan to its ribbon
// rows can run as one pass without holding the frame between them.
#pragma once

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "frame_finding.h"
#include "image.h"

namespace korvel {

// Reads the rows of one source, one thread at a time. The row returned
// (columns × 3 samples, pixel after pixel) stays valid until the next call.
class RowReader {
 public:
  virtual ~RowReader() = default;
  virtual const std::uint16_t *row(std::size_t y) = 0;
};

class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual std::size_t rows() const = 0;
  virtual std::size_t columns() const = 0;
  // A reader of its own for each thread; rows read in rising order are
  // cheapest.
  virtual std::unique_ptr<RowReader> reader() const = 0;
};

// The rows of a three-channel image whose pixels lie side by side.
class ImageRows final : public RowSource {
 public:
  explicit ImageRows(const Image16 &image);
  std::size_t rows() const override { return image_.rows; }
  std::size_t columns() const override { return image_.columns; }
  std::unique_ptr<RowReader> reader() const override;

 private:
  const Image16 &image_;
};

// The box's content turned upright by its angle, bilinear and rounded to
// whole samples: (bottom − top) × (right − left) pixels; the box itself when
// the angle is 0.
class StraightenedRows final : public RowSource {
 public:
  StraightenedRows(const Image16 &image, const SkewedBox &box);
  std::size_t rows() const override { return rows_; }
  std::size_t columns() const override { return columns_; }
  std::unique_ptr<RowReader> reader() const override;

 private:
  class Reader;
  const Image16 &image_;
  SkewedBox box_;
  std::size_t rows_, columns_;
  float sn_ = 0, cs_ = 1, cy_ = 0, cx_ = 0, half_rows_ = 0, half_columns_ = 0, last_row_ = 0, last_column_ = 0;
};

// Another source resized bilinearly to `width` columns and the rows that keep
// its shape (at least one), rounded to whole samples.
class ScaledRows final : public RowSource {
 public:
  ScaledRows(const RowSource &inner, std::size_t width);
  std::size_t rows() const override { return rows_; }
  std::size_t columns() const override { return width_; }
  std::unique_ptr<RowReader> reader() const override;

 private:
  class Reader;
  const RowSource &inner_;
  std::size_t width_, rows_;
  float sy_ = 1, sx_ = 1, last_row_ = 0, last_column_ = 0;
};

// Every row of the source as a new compact image.
Image16 rows_image(const RowSource &source);

// Runs `row_task(y, row)` for the first `rows` rows of the source (at most
// all of them), split between the pool's threads in runs of rows that each
// have a reader of their own.
template <typename RowTask>
void for_each_row(const RowSource &source, std::size_t rows, RowTask &&row_task) {
  // Runs of several rows: a scaled source reads two rows of its own source
  // for each run before its first row.
  constexpr std::size_t kLeastRun = 16;
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, std::min(rows, source.rows()), kLeastRun),
                    [&](const tbb::blocked_range<std::size_t> &run) {
                      const std::unique_ptr<RowReader> reader = source.reader();
                      for (std::size_t y = run.begin(); y != run.end(); ++y) row_task(y, reader->row(y));
                    });
}

}  // namespace korvel
