// The edge-preserving sigma filter of one band of 16-bit samples: each
// sample becomes the mean of those samples of a star-shaped window around
// it (the two diagonals, the vertical and the horizontal through the
// centre: 4N - 3 samples for a window of N x N) that differ from it by less
// than the noise sigma at its own level. Flat areas are smoothed; edges and
// texture stronger than the noise survive.
//
// The band lies in a padded buffer, N / 2 samples wider on every side than
// the image; the window whose top-left sample is `current` is centred on
// the padded position of that pixel, and its result is written at
// `current`. Later windows never read a position written before them, so a
// band is filtered in place and ends up in the buffer's top-left corner.
//
// Two kernels give the same results for 12-bit samples and N up to 17: the
// per-pixel one (sums in 32 bits, a division) and the row one (sums in
// 16-bit lanes of four neighbours, a multiplication by a reciprocal).
// Sample values index the sigma row only within its length. Failures are
// thrown as ImaError.
#pragma once

#include <cstdint>
#include <vector>

class ImaNraFilter8 {
 public:
  ImaNraFilter8() = default;
  ImaNraFilter8(const ImaNraFilter8 &) = delete;
  ImaNraFilter8 &operator=(const ImaNraFilter8 &) = delete;
  ~ImaNraFilter8();

  // N odd and positive, within a line; aSigma the band's sigma per code
  // value (aSigmaLength entries); buffer the first window's top-left sample.
  void init(std::int16_t windowSize, std::int32_t pixelStride, std::int32_t lineStride, const std::int16_t *aSigma,
            std::int32_t aSigmaLength, std::int16_t *buffer);
  // One window at `current`; `current` moves one pixel on.
  void filterPixel();
  // `width` windows along the row; `current` moves `width` pixels on.
  void filterRowFast(std::int32_t width);
  void release();

  // A whole band of width x height pixels in its padded buffer, row by row,
  // with the row kernel (fast) or the per-pixel one.
  void filterBand(std::int32_t width, std::int32_t height, bool fast);

  // The star window's offsets, the centre last.
  const std::vector<std::int32_t> &windowOffsets() const { return offsets; }

  std::int16_t *current = nullptr;

 private:
  // The sigma at the level of a sample, the level held to the table.
  std::int16_t sigmaAt(std::int32_t level) const;

  std::int16_t windowSize = 0;
  std::int32_t pixelStride = 0;
  std::int32_t lineStride = 0;
  const std::int16_t *aSigma = nullptr;
  std::int32_t aSigmaLength = 0;
  std::int32_t centreOffset = 0;
  std::int16_t count = 0;
  std::vector<std::int32_t> offsets;
  std::int16_t *first = nullptr;
  // Entry i: 2^30 / (i + 1) + 1.
  std::vector<std::uint32_t> reciprocals;
};
