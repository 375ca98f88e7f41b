/*
 * Thresholds a map, optionally grows the result and labels the connected regions that are large
 * enough. process_image() drives the steps: getthresholdedmap() takes a cut from plane 0 and
 * points the caller's handle at the 0/255 result, GrowProbability() may widen that by consulting
 * probabilityImage, and CCA() runs over every plane and then once more over plane 0 with a higher
 * minimum size. The growing and labelling steps work on packed copies of the planes, which lets
 * one plane be both source and target.
 */
#include "thCCA.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "IemError.h"
#include "IemTImage.h"

namespace thCCAFile {

using Plane = std::vector<short>;

// Packs the rows so that sample (r, c) sits at r * cols + c, the order that write() and the index
// lambdas rely on.
Plane read(const IemTPlane<short> &plane) {
  const std::int32_t rows = plane.getRows(), cols = plane.getCols();
  Plane values(static_cast<std::size_t>(rows) * cols);
  for (std::int32_t r = 0; r < rows; ++r) std::copy(plane.getRow(r), plane.getRow(r) + cols, values.begin() + std::ptrdiff_t(r) * cols);
  return values;
}

void write(IemTPlane<short> &plane, const Plane &values) {
  const std::int32_t rows = plane.getRows(), cols = plane.getCols();
  for (std::int32_t r = 0; r < rows; ++r)
    std::copy(values.begin() + std::ptrdiff_t(r) * cols, values.begin() + std::ptrdiff_t(r + 1) * cols, plane.getRow(r));
}

// Peak and valley tests of a histogram position against its four nearest
// neighbours.
bool isPeak(const std::vector<double> &h, std::int32_t s) {
  // Equal neighbours are allowed but one must be lower, so the rim of a flat top counts and a
  // wholly flat stretch does not. s must lie from 2 to size - 3, since h[s - 2] and h[s + 2] are
  // read.
  bool lower = false;
  for (std::int32_t d : {-2, -1, 1, 2}) {
    if (h[s + d] > h[s]) return false;
    lower = lower || h[s + d] < h[s];
  }
  return lower;
}

bool isValley(const std::vector<double> &h, std::int32_t s) {
  bool higher = false;
  for (std::int32_t d : {-2, -1, 1, 2}) {
    if (h[s + d] < h[s]) return false;
    higher = higher || h[s + d] > h[s];
  }
  return higher;
}

// The threshold value of a probability map's edge histogram, or -1.
std::int32_t thresholdOf(const Plane &p, std::int32_t rows, std::int32_t cols) {
  const auto at = [&](const Plane &plane, std::int32_t r, std::int32_t c) { return plane[std::size_t(r) * cols + c]; };
  Plane edges(p.size(), 0), cleaned(p.size(), 0), dilated(p.size(), 0);
  for (std::int32_t r = 1; r + 1 < rows; ++r)
    for (std::int32_t c = 1; c + 1 < cols; ++c) {
      const auto gx = static_cast<std::int16_t>((at(p, r - 1, c - 1) + 2 * at(p, r, c - 1) + at(p, r + 1, c - 1)) -
                                                (at(p, r - 1, c + 1) + 2 * at(p, r, c + 1) + at(p, r + 1, c + 1)));
      const auto gy = static_cast<std::int16_t>((at(p, r - 1, c - 1) + 2 * at(p, r - 1, c) + at(p, r - 1, c + 1)) -
                                                (at(p, r + 1, c - 1) + 2 * at(p, r + 1, c) + at(p, r + 1, c + 1)));
      // A straight step of 100 between the columns on either side gives |gx| = 4 * 100 and gy = 0,
      // which just counts as an edge.
      edges[std::size_t(r) * cols + c] = std::abs(gx) + std::abs(gy) >= 400 ? 255 : 0;
    }
  for (std::int32_t r = 1; r + 1 < rows; ++r)
    for (std::int32_t c = 1; c + 1 < cols; ++c) {
      // An edge pixel needs two set neighbours to stay, a gap needs three to be filled. Results go
      // to a second plane so that each decision sees the edges unaltered.
      std::int32_t positive = 0;
      for (const auto &[dr, dc] : {std::pair{0, -1}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{1, 0}})
        positive += at(edges, r + dr, c + dc) > 0;
      const bool set = at(edges, r, c) != 0 ? positive >= 2 : positive >= 3;
      cleaned[std::size_t(r) * cols + c] = set ? 255 : 0;
    }
  std::vector<double> histogram(256, 0.0);
  for (std::int32_t r = 0; r < rows; ++r)
    for (std::int32_t c = 0; c < cols; ++c) {
      // Border pixels always enter the histogram; this also keeps the 3x3 search below inside the
      // plane.
      bool set = r == 0 || c == 0 || r + 1 == rows || c + 1 == cols;
      for (std::int32_t dr = -1; dr <= 1 && !set; ++dr)
        for (std::int32_t dc = -1; dc <= 1 && !set; ++dc) set = at(cleaned, r + dr, c + dc) != 0;
      dilated[std::size_t(r) * cols + c] = set ? 255 : 0;
      // Probabilities beyond 0..1023 are held in the histogram's range.
      if (set) histogram[std::clamp(at(p, r, c) >> 2, 0, 255)] += 1.0;
    }
  std::vector<double> h;
  if (thCCA::smoothHistogram(15, h, histogram, true) != 0) return -1;
  h[0] = h[1] = 0.0;
  // Bin 1, just zeroed, stands for "no valley found": its count of 0 makes the ratio below 0 and
  // leads to the fallback.
  std::int32_t chosen = 1;
  bool peakSeen = false;
  for (std::int32_t s = 2; s <= 253; ++s) {
    if (isPeak(h, s)) peakSeen = true;
    // A valley counts only once a peak has been seen. The search ends at the first valley whose
    // next peak is more than 5% higher: after 100, a peak of 106 ends it and 104 does not.
    // Otherwise the last valley tried stays chosen.
    if (!peakSeen || !isValley(h, s)) continue;
    chosen = s;
    std::int32_t next = 254;
    for (std::int32_t q = s + 1; q <= 253; ++q)
      if (isPeak(h, q)) {
        next = q;
        break;
      }
    if (h[next] > 1.05 * h[s]) break;
  }
  const double largest = *std::max_element(h.begin() + chosen, h.begin() + 254);
  const double ratio = (largest > 10 && h[chosen] > 10) ? largest / h[chosen] : 0.0;
  std::int32_t value = 4 * chosen;
  if (!(ratio > 1.1)) {
    // The valley is missing or too shallow, so the low bins are searched for a bend instead. d2[i]
    // equals h[i] - 2 * h[i + 1] + h[i + 2], and the first i where it passes from below 20 to
    // above 20 wins: i = 10 gives 48. Without such a bend, 4 * chosen stands.
    double d1[64], d2[64];
    for (std::int32_t i = 0; i < 63; ++i) d1[i] = h[i] - h[i + 1];
    d1[63] = d1[62];
    for (std::int32_t i = 0; i < 63; ++i) d2[i] = d1[i] - d1[i + 1];
    d2[63] = d2[62];
    for (std::int32_t i = 1; i <= 62; ++i)
      if (d2[i - 1] < 20 && d2[i + 1] > 20) {
        value = 4 * i + 8;
        break;
      }
  }
  return value;
}

}  // namespace thCCAFile

thCCA::thCCA()
    : weightFloor(0.1 * 0.1),
      growThreshold(0.1),
      growWindow(3),
      growEnabled(0),
      growPasses(1),
      weightRampLength(15),
      fillCompactRegions(0) {
  // Entry 0 is the root of weightFloor, 0.1, which just meets the cut in CCA(); a lower floor
  // would drop components covering less than 1/500 of the plane. From entry 15 on the weight is 1.
  // Later changes to weightFloor or weightRampLength do not reach the table.
  for (std::int32_t i = 0; i < kWeightEntries; ++i)
    areaWeights[i] = i < weightRampLength
                         ? std::sqrt(weightFloor + (static_cast<double>(i) / weightRampLength) * (1.0 - weightFloor))
                         : 1.0;
}

std::int32_t thCCA::smoothHistogram(std::int32_t window, std::vector<double> &output, const std::vector<double> &input,
                                    bool average) {
  const auto length = static_cast<std::int32_t>(input.size());
  if (window < 2 || window >= length) return -1;
  const std::int32_t half = window / 2;
  std::vector<double> smoothed(input.size(), 0.0);
  for (std::int32_t i = 0; i < length; ++i) {
    // Near the ends fewer bins exist: with a window of 15, bin 0 sums bins 0 to 7 and its mean
    // divides by 8.
    const std::int32_t from = std::max(0, i - half), to = std::min(length - 1, i + half);
    double sum = 0.0;
    for (std::int32_t j = from; j <= to; ++j) sum += input[j];
    smoothed[i] = average ? sum / (to - from + 1) : sum;
  }
  // Swapped in at the end, so `output` may be the same vector as `input`.
  output.swap(smoothed);
  return 0;
}

std::int32_t thCCA::getthresholdedmap(IemImage &image) {
  if (image.getBody() == nullptr) return -1;
  const IemTPlane<short> probability = image.getPlane(0);
  const std::int32_t rows = probability.getRows(), cols = probability.getCols();
  const std::int32_t value = thCCAFile::thresholdOf(thCCAFile::read(probability), rows, cols);
  if (value < 0) return -1;
  // A body of its own: the probability map that other handles share stays
  // as it was.
  image = image.clone();
  for (std::int32_t p = 0; p < image.getNumPlanes(); ++p) {
    IemTPlane<short> plane = image.getPlane(p);
    for (std::int32_t r = 0; r < plane.getRows(); ++r) {
      short *row = plane.getRow(r);
      for (std::int32_t c = 0; c < plane.getCols(); ++c) row[c] = row[c] < value ? 0 : 255;
    }
  }
  return 0;
}

std::int32_t thCCA::GrowProbability(IemTPlane<short> &target, std::int32_t window, double threshold,
                                    const IemImage &probability, const IemTPlane<short> &thresholded) {
  if (probability.getBody() == nullptr || probability.getNumPlanes() < 1) return -1;
  const IemTPlane<short> prob = probability.getPlane(0);
  const std::int32_t rows = thresholded.getRows(), cols = thresholded.getCols();
  if (prob.getRows() != rows || prob.getCols() != cols) return -1;
  const std::int32_t t = static_cast<std::int32_t>(threshold * 255);
  const std::int32_t h = window / 2;
  const thCCAFile::Plane in = thCCAFile::read(thresholded), p = thCCAFile::read(prob);
  // Neighbours are looked up in `in`, never in `out`, so additions do not feed further additions
  // within one pass. Pixels within h of the border keep their value.
  thCCAFile::Plane out = in;
  const auto at = [cols](const thCCAFile::Plane &plane, std::int32_t r, std::int32_t c) {
    return plane[std::size_t(r) * cols + c];
  };
  for (std::int32_t r = h; r < rows - h; ++r)
    for (std::int32_t c = h; c < cols - h; ++c) {
      if (at(in, r, c) != 0) continue;
      bool found = false;
      std::int32_t nr = 0, nc = 0;
      for (std::int32_t dr = -h; dr <= h && !found; ++dr)
        for (std::int32_t dc = -h; dc <= h && !found; ++dc)
          if (at(in, r + dr, c + dc) != 0) found = true, nr = r + dr, nc = c + dc;
      // A threshold of 0.1 gives t = 25 and a tolerance of about 40.45: a pixel of 60 beside one
      // of 100 is added, one of 59 is not.
      if (found && at(p, r, c) >= t && std::abs(at(p, r, c) - at(p, nr, nc)) <= t * 1.6181229773462784)
        out[std::size_t(r) * cols + c] = 255;
    }
  thCCAFile::write(target, out);
  return 0;
}

std::int32_t thCCA::CCA(const IemTPlane<short> &input, IemTPlane<short> &output, const double *weights,
                        double minimumFraction) {
  const std::int32_t rows = input.getRows(), cols = input.getCols();
  const auto capacity = static_cast<std::int64_t>(std::sqrt(double(rows) * rows + double(cols) * cols)) * 1000;
  std::vector<std::int32_t> stackRow, stackCol;
  try {
    stackRow.resize(static_cast<std::size_t>(capacity));
    stackCol.resize(static_cast<std::size_t>(capacity));
  } catch (const std::bad_alloc &) {
    return -3;
  }
  const double pixels = double(rows) * cols;
  // Weights per component, as many as there are: a map of more than 10,000
  // components is labelled whole instead of overflowing a fixed table.
  std::vector<double> componentWeight{0.0};
  std::int32_t status = 0;
  // Scans a copy of the input in row order and fills each component from
  // its first pixel; `visit` gets every pixel of component k.
  const auto fill = [&](auto visit, auto finish) {
    // Both fills start from a fresh copy and scan in the same order, so component k is the same
    // one in each. The second fill depends on this when it looks up the weights gathered by the
    // first.
    thCCAFile::Plane copy = thCCAFile::read(input);
    std::int32_t k = 0;
    for (std::int32_t r = 0; r < rows; ++r)
      for (std::int32_t c = 0; c < cols; ++c) {
        if (copy[std::size_t(r) * cols + c] == 0) continue;
        ++k;
        std::int64_t top = 0, count = 0;
        copy[std::size_t(r) * cols + c] = 0;
        stackRow[top] = r, stackCol[top] = c, ++top;
        while (top > 0) {
          --top;
          const std::int32_t pr = stackRow[top], pc = stackCol[top];
          ++count;
          visit(k, pr, pc);
          for (std::int32_t dr = -1; dr <= 1; ++dr)
            for (std::int32_t dc = -1; dc <= 1; ++dc) {
              const std::int32_t nr = pr + dr, nc = pc + dc;
              if (nr < 0 || nc < 0 || nr >= rows || nc >= cols || copy[std::size_t(nr) * cols + nc] == 0) continue;
              if (top >= capacity) {
                status = -2;
                return;
              }
              // Cleared when pushed, not when popped, so that no pixel is stacked or counted
              // twice.
              copy[std::size_t(nr) * cols + nc] = 0;
              stackRow[top] = nr, stackCol[top] = nc, ++top;
            }
        }
        finish(k, count);
      }
  };
  fill([](std::int32_t, std::int32_t, std::int32_t) {},
       [&](std::int32_t, std::int64_t count) {
         // f is held in 0..1, so the index stays in 0..500 and `weights` needs 501 entries. In 640
         // x 480 pixels a minimum of 0.0003 drops a component of 92 pixels and keeps one of 93.
         const double f = std::clamp(count / pixels, 0.0, 1.0);
         componentWeight.push_back(f < minimumFraction ? 0.0 : weights[static_cast<std::int32_t>(500 * f)]);
       });
  if (status != 0) return status;
  thCCAFile::Plane labels(static_cast<std::size_t>(rows) * cols, 0);
  fill(
      [&](std::int32_t k, std::int32_t r, std::int32_t c) {
        // Labels beyond the 16-bit range stay non-zero, so that a later
        // pass still sees the pixel as foreground.
        if (componentWeight[k] >= 0.1) labels[std::size_t(r) * cols + c] = static_cast<short>(std::min(k, 32767));
      },
      [](std::int32_t, std::int64_t) {});
  if (status != 0) return status;
  // The input is no longer read here, so it may be the plane being overwritten. Numbers keep their
  // gaps: if component 2 of 3 is dropped, labels 1 and 3 remain.
  thCCAFile::write(output, labels);
  return 0;
}

const char *thCCA::process_image(IemImage &output, IemImage &input) {
  try {
    // From here `input` refers to the 0/255 map, even if a later step fails; growing therefore
    // takes its probabilities from probabilityImage.
    if (getthresholdedmap(input) != 0) return "thCCA::process_image::Error in getthresholdedmap()";
    IemImage working = input.clone();
    if (growEnabled != 0)
      for (std::int32_t pass = 0; pass < growPasses; ++pass)
        for (std::int32_t p = 0; p < working.getNumPlanes(); ++p) {
          IemTPlane<short> plane = working.getPlane(p);
          if (GrowProbability(plane, growWindow, growThreshold, probabilityImage, plane) != 0)
            return "thCCA::process_image::Error in GrowProbability()";
        }
    for (std::int32_t p = 0; p < working.getNumPlanes(); ++p) {
      IemTPlane<short> plane = working.getPlane(p);
      if (CCA(plane, plane, areaWeights, static_cast<double>(0.0003f)) != 0)
        return "thCCA::process_image::Error in firs call to CCA()";
    }
    // The labels left by the first pass are non-zero and serve as foreground again; the components
    // found now are numbered afresh.
    IemTPlane<short> first = working.getPlane(0);
    if (CCA(first, first, areaWeights, static_cast<double>(0.001f)) != 0)
      return "thCCA::process_image::Error in second call to CCA()";
    output = working;
    return nullptr;
  } catch (const IemError &error) {
    // Kept in the object because the returned pointer must outlive the exception.
    errorText = error.getMessage();
    return errorText.c_str();
  } catch (...) {
    return "thCCA::process_image::Unspecified exception";
  }
}
