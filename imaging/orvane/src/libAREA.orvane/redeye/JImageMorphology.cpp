// Rectangle dilation, erosion and closing of one plane. The rectangle is
// separable: running extremes along the rows, then down the columns, each
// in time independent of the rectangle's size.
#include <algorithm>
#include <new>

#include "JImage.h"

namespace JImageMorphologyFile {

// out[i] = the extreme of in[i - before .. i + after], positions outside
// 0..n-1 counting as `outside`. `queue` has room for n indices.
template <class Sample, class Better>
void runningExtreme(const Sample *in, std::int32_t stride, std::int32_t n, std::int32_t before, std::int32_t after,
                    Sample outside, Better better, Sample *out, std::int32_t *queue) {
  std::int32_t head = 0, tail = 0, next = 0;
  for (std::int32_t i = 0; i < n; ++i) {
    const std::int32_t end = std::min(n - 1, i + after);
    for (; next <= end; ++next) {
      while (tail > head && !better(in[queue[tail - 1] * stride], in[next * stride])) --tail;
      queue[tail++] = next;
    }
    while (queue[head] < i - before) ++head;
    Sample extreme = in[queue[head] * stride];
    if ((i - before < 0 || i + after > n - 1) && better(outside, extreme)) extreme = outside;
    out[i] = extreme;
  }
}

template <class Sample, class Better>
std::int32_t rectangleExtreme(JImage<Sample> &image, std::int32_t w, std::int32_t h, std::int32_t p, Sample outside,
                              Better better) {
  if (w < 1 || h < 1 || (w == 1 && h == 1) || !image.isUsable() || p < 1 || p > image.planes) return 1;
  const std::int32_t width = image.width, height = image.height;
  const std::int32_t longest = std::max(width, height);
  auto *line = new (std::nothrow) Sample[longest];
  auto *queue = new (std::nothrow) std::int32_t[longest];
  std::int32_t result = 1;
  if (line != nullptr && queue != nullptr) {
    // Odd sizes centre on the sample; an even size reaches one further to
    // the right or down.
    const std::int32_t left = (w - 1) / 2, right = w - 1 - left;
    const std::int32_t up = (h - 1) / 2, down = h - 1 - up;
    if (w > 1)
      for (std::int32_t y = 1; y <= height; ++y) {
        Sample *row = image.row(y, p);
        runningExtreme(row, 1, width, left, right, outside, better, line, queue);
        std::copy(line, line + width, row);
      }
    if (h > 1)
      for (std::int32_t x = 1; x <= width; ++x) {
        Sample *column = image.sampleAt(x, 1, p);
        runningExtreme(column, width, height, up, down, outside, better, line, queue);
        for (std::int32_t y = 0; y < height; ++y) column[static_cast<std::ptrdiff_t>(y) * width] = line[y];
      }
    result = 0;
  }
  delete[] line;
  delete[] queue;
  return result;
}

}  // namespace JImageMorphologyFile

template <class Sample>
std::int32_t JImage<Sample>::dilate(std::int32_t w, std::int32_t h, std::int32_t p) {
  // Outside the image counts as 0, so the border never adds anything.
  return JImageMorphologyFile::rectangleExtreme(*this, w, h, p, Sample(0),
                                                [](Sample a, Sample b) { return a > b; });
}

template <class Sample>
std::int32_t JImage<Sample>::erode(std::int32_t w, std::int32_t h, std::int32_t p) {
  // Outside counts as the maximum, so the border never eats into the plane.
  return JImageMorphologyFile::rectangleExtreme(*this, w, h, p, static_cast<Sample>(maxValue),
                                                [](Sample a, Sample b) { return a < b; });
}

template <class Sample>
std::int32_t JImage<Sample>::close(std::int32_t w, std::int32_t h, std::int32_t p) {
  const bool square = w == 3 && h == 3;
  const std::int32_t dilated = square ? dilate3x3(p) : dilate(w, h, p);
  if (dilated != 0) return dilated;
  return square ? erode3x3(p) : erode(w, h, p);
}

#define JIMAGE_MORPHOLOGY_INSTANTIATE(S)                                         \
  template std::int32_t JImage<S>::dilate(std::int32_t, std::int32_t, std::int32_t); \
  template std::int32_t JImage<S>::erode(std::int32_t, std::int32_t, std::int32_t);  \
  template std::int32_t JImage<S>::close(std::int32_t, std::int32_t, std::int32_t);
JIMAGE_MORPHOLOGY_INSTANTIATE(std::uint8_t)
JIMAGE_MORPHOLOGY_INSTANTIATE(std::int16_t)
JIMAGE_MORPHOLOGY_INSTANTIATE(std::int32_t)
#undef JIMAGE_MORPHOLOGY_INSTANTIATE
