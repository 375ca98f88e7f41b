// Blending the edges of the corrected area into their surroundings with a
// diamond-shaped kernel, so that no hard border remains.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "RE_Candidate.h"
#include "RE_CorrectBase.h"
#include "RE_Grid16.h"
#include "RE_Parameters.h"
#include "RE_Round.h"
#include "RE_SlidingWindow.h"

namespace RE_CorrectBlend_file {

// The largest half-width whose weights (2h + 1)^2 fit 16 bits.
constexpr std::int32_t kLargestHalfWidth = 90;

std::int16_t toSample(double v) {
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(RE_Round(v), std::numeric_limits<std::int16_t>::min(),
                                                            std::numeric_limits<std::int16_t>::max()));
}

template <class Sample>
bool placeWindow(RE_SlidingWindow<Sample> &window, const JImage<Sample> &image, std::int32_t h) {
  window.image = &image;
  window.firstX = window.firstY = static_cast<std::int16_t>(-h);
  window.lastX = window.lastY = static_cast<std::int16_t>(h);
  return window.Allocate() == 0;
}

}  // namespace RE_CorrectBlend_file

std::int16_t RE_CorrectBase::Blend_Defect() {
  if (outputImage == nullptr || defectMask == nullptr) return -1;
  std::unique_ptr<JImage8> kept(defectMask->clone());
  if (kept == nullptr) return -1;
  std::int16_t status = 0;
  for (std::int32_t p = 1; p <= outputImage->planes; ++p) {
    // Each plane decides its edges on the mask before any marks.
    if (p > 1) defectMask->copySamples(*kept);
    // A plane that could not be blended is reported, not passed as done.
    if (Blend_Plane(p) < 0) status = -1;
  }
  if (Debugging()) {
    outputImage->writeTiff(Stage_Path("correction_blended").c_str());
    defectMask->writeTiff(Stage_Path("correction_blended_mask").c_str());
  }
  return status;
}

std::int32_t RE_CorrectBase::Blend_Plane(std::int32_t p) {
  namespace F = RE_CorrectBlend_file;
  if (outputImage == nullptr || defectMask == nullptr || parameters == nullptr || candidate == nullptr) return -1;
  const RE_Parameters &set = *parameters;
  const bool soft = set.Corr_blend != 0;
  const JImage8 *edges = soft ? extendedMask : defectMask;
  if (edges == nullptr) return -1;
  std::int32_t w = static_cast<std::int32_t>(std::clamp(std::trunc(set.DefectBlendWidth), -1.0, 1000.0));
  // Small defects get the smallest kernel: a wide one would wash them out.
  if (soft && candidate->noRedeyePixels < 28) w = 3;
  const std::int32_t h = std::max((w - 1) / 2, 0);
  if (h > F::kLargestHalfWidth) return -1;
  // A single-pixel window never straddles an edge.
  if (h == 0) return 0;

  RE_Grid16 kernel(-h, h, -h, h);
  if (kernel.status != 0) return -1;
  double total = 0.0;
  for (std::int32_t j = -h; j <= h; ++j)
    for (std::int32_t i = -h; i <= h; ++i) {
      const std::int32_t root = 2 * h + 1 - std::abs(i) - std::abs(j);
      kernel.At(i, j) = static_cast<std::int16_t>(root * root);
      total += root * root;
    }
  // The window sums are 32-bit: the weights of wide kernels over large
  // samples would overflow them.
  if (total * std::numeric_limits<std::int16_t>::max() > std::numeric_limits<std::int32_t>::max()) return -1;
  std::unique_ptr<JImage16> plane(outputImage->padPlane(-h, h, -h, h, p));
  std::unique_ptr<JImage8> marks(edges->padPlane(-h, h, -h, h, 1));
  if (plane == nullptr || marks == nullptr) return -1;
  RE_SlidingWindow<std::int16_t> values;
  RE_SlidingWindow<std::uint8_t> around;
  if (!F::placeWindow(values, *plane, h) || !F::placeWindow(around, *marks, h)) return -1;

  std::int32_t changed = 0;
  const std::int32_t cells = around.cellCount;
  for (std::int32_t y = 1; y <= outputImage->height; ++y) {
    values.Place(1 + h, y + h, 1);
    around.Place(1 + h, y + h, 1);
    for (std::int32_t x = 1; x <= outputImage->width; ++x) {
      if (x > 1) {
        values.Slide();
        around.Slide();
      }
      // Glints keep their light.
      if (glintMask != nullptr && glintMask->at(x, y) != 0) continue;
      const std::uint8_t first = around.buffer[0];
      bool edge = false;
      for (std::int32_t c = 1; c < cells && !edge; ++c) edge = around.buffer[c] != first;
      if (!edge) continue;
      const double d = values.Weighted_Sum(kernel);
      std::int16_t &sample = outputImage->at(x, y, p);
      std::int16_t result;
      if (soft) {
        double inside = 0.0;
        for (std::int32_t c = 0; c < cells; ++c)
          if (around.buffer[c] != 0) inside += kernel.cells[c];
        const double k = 1.0 - 2.0 * std::fabs(inside / total - 0.5);
        result = F::toSample(sample * (1.0 - k) + k * d / total + 0.5);
      } else {
        result = F::toSample(d / total);
      }
      if (result != sample) ++changed;
      sample = result;
      defectMask->at(x, y) = 128;
    }
  }
  return changed;
}
