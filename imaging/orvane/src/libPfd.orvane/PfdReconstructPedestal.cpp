/*
 * Rebuilds the full-size pedestal from a pyramid, going from the coarsest level to level 0. A base
 * pass filters the running sum itself; a residual pass filters the next finer level under an
 * enlarged control and then adds the enlarged running sum. params.nBaseFilterPasses sets where the
 * first kind gives way to the second. Each control is computed from the running sum and the
 * control before it, so the steps can't be reordered. The pyramid's levels are overwritten on the
 * way, and the control and scratch planes lie over buffers that last for one call.
 */
#include <algorithm>

#include "Pfd.h"
#include "iemFormat.h"
#include "pfdGuard.h"

namespace pfd_reconstruct_pedestal {

const char *const kPfdReconstructPedestalFile = "PfdReconstructPedestal";

// The control planes of the reconstruction live in two buffers, one of
// level 0's size and one of level 1's: each new control is written into
// the buffer that does not hold the previous one (which it reads), and a
// control of level 0's size always into the larger one.
class ControlBuffers {
 public:
  ControlBuffers(const Pfd::Plane &level0, const Pfd::Plane &level1)
      : large(static_cast<std::size_t>(level0.getRows()) * static_cast<std::size_t>(level0.getCols())),
        small(static_cast<std::size_t>(level1.getRows()) * static_cast<std::size_t>(level1.getCols())) {}

  // A plane of rows x cols for the next control, over a buffer that the
  // previous control is not in.
  Pfd::Plane next(std::int32_t rows, std::int32_t cols, Pfd::Plane &previous) {
    const std::size_t count = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
    // A control starts at the front of its buffer, so the start address tells which buffer holds
    // it. An invalid previous, as on the first call, is in neither, and the new control then goes
    // into small unless it needs level 0's size.
    const bool previousInLarge = previous.isValid() && previous.getData() == large.data();
    const bool previousInSmall = previous.isValid() && previous.getData() == small.data();
    if (count > small.size()) {
      // Only when every level is a base pass: the previous control, of
      // level 1's size at most, moves out of the way first.
      if (previousInLarge) {
        const std::size_t previousCount =
            static_cast<std::size_t>(previous.getRows()) * static_cast<std::size_t>(previous.getCols());
        std::copy(large.begin(), large.begin() + static_cast<std::ptrdiff_t>(previousCount), small.begin());
        // The caller's plane is re-pointed through the reference, because computeControlSignal
        // reads previous right after this call, while the new control is being written over large.
        previous = Pfd::Plane(previous.getRows(), previous.getCols(), small.data(), false);
      }
      return Pfd::Plane(rows, cols, large.data(), false);
    }
    return Pfd::Plane(rows, cols, previousInSmall ? large.data() : small.data(), false);
  }

 private:
  std::vector<short> large;
  std::vector<short> small;
};

}  // namespace pfd_reconstruct_pedestal

using namespace pfd_reconstruct_pedestal;

void Pfd::reconstructPedestal(std::vector<Plane> &pyramid, Plane &pedestal) {
  pfdGuard(kPfdReconstructPedestalFile, [&] {
    const std::int32_t levels = params.nLevels;
    // An nLevels of 0 with an empty pyramid gets past this check; the test for levels below 1
    // catches it before pyramid[0] is used.
    if (static_cast<std::int64_t>(pyramid.size()) != levels)
      throw IemError(IemErrMismatchedPlaneCount,
                     iemFormat("The pyramid has %d levels instead of %d.", static_cast<int>(pyramid.size()), levels),
                     kPfdReconstructPedestalFile, __LINE__);
    const std::vector<std::int32_t> &given = params.gradientThresholdVec;
    if (given.empty())
      throw IemError(IemErrEmptyObject, "The gradient threshold vector is empty.", kPfdReconstructPedestalFile,
                     __LINE__);
    if (levels < 1)
      throw IemError(IemErrBadArgument, "The pyramid has no level.", kPfdReconstructPedestalFile, __LINE__);
    for (const Plane &level : pyramid)
      if (!level.isValid())
        throw IemError(IemErrEmptyObject, "A pyramid level is empty.", kPfdReconstructPedestalFile, __LINE__);

    std::int32_t base = 0;
    // base is the finest level that gets a base pass. With 8 levels, a setting of 1 gives base 6,
    // so levels 7 and 6 are base-filtered; 0 gives 7, which is above the loop's first j of 6, so
    // no base pass runs; -1 leaves base at 0 and every level is a base pass.
    if (params.nBaseFilterPasses != -1) base = std::max(levels - params.nBaseFilterPasses - 1, 0);
    std::vector<std::int32_t> thresholds(static_cast<std::size_t>(std::max(levels - 1, 0)));
    const std::int32_t count = static_cast<std::int32_t>(given.size());
    for (std::int32_t j = 0; j + 1 < levels; ++j) {
      // Entry j serves the step from level j + 1 to level j. The coarsest step takes the first
      // given value, the others take value j, and a short list repeats its last value. With the
      // defaults, entry 6 is 82, entry 2 is 74 * 0.8 = 59.2 cut to 59, and entry 5 is 49 * 0.8 =
      // 39.2 cut to 39.
      std::int32_t t = j == levels - 2 ? given[0] : given[static_cast<std::size_t>(std::min(j, count - 1))];
      if (j < base) t = static_cast<std::int32_t>(t * params.residualThresholdFactor);
      thresholds[static_cast<std::size_t>(j)] = t;
    }

    const Plane &level0 = pyramid[0];
    ControlBuffers controls(level0, levels > 1 ? pyramid[1] : level0);
    // One buffer serves the blur, the enlarged control and the enlarged level in turn, so each
    // must be used up before the next plane is laid over it.
    std::vector<short> scratch(static_cast<std::size_t>(level0.getRows()) *
                               static_cast<std::size_t>(level0.getCols()));
    const auto scratchPlane = [&](const Plane &like) {
      return Plane(like.getRows(), like.getCols(), scratch.data(), false);
    };
    const auto control = [&](const Plane &plane, Plane &previous, std::int32_t threshold) {
      Plane made = controls.next(plane.getRows(), plane.getCols(), previous);
      computeControlSignal(plane, previous, params.pedestalSigma, threshold, previous.isValid(),
                           params.controlSignalThreshold, params.controlSignalGain, made);
      return made;
    };

    Plane cur = pyramid[static_cast<std::size_t>(levels - 1)];
    Plane previous;
    bool basePassRan = false;
    for (std::int32_t j = levels - 2; j >= base; --j) {
      Plane made = control(cur, previous, thresholds[static_cast<std::size_t>(j)]);
      Plane blur = scratchPlane(cur);
      filterBase(cur, made, params.pedestalSigma, blur, cur);
      Plane &level = pyramid[static_cast<std::size_t>(j)];
      Plane up = scratchPlane(level);
      upSample(cur, up);
      fastAdd(level, up, level);
      cur = level;
      previous = made;
      basePassRan = true;
    }
    bool supplied = false;
    if (basePassRan) {
      // The loop stops once level base has been added, so that sum still needs its own base pass.
      // It shares thresholds[base] with the step before.
      Plane made = control(cur, previous, thresholds[static_cast<std::size_t>(base)]);
      Plane blur = scratchPlane(cur);
      filterBase(cur, made, params.pedestalSigma, blur, cur);
      previous = made;
      supplied = true;
    }
    // Without a base pass this starts from the coarsest level as it came. With a single level
    // neither loop runs and level 0 is only clipped.
    for (std::int32_t j = basePassRan ? base - 1 : levels - 2; j >= 0; --j) {
      // The last base pass already made a control of level j + 1's size, so the first residual
      // pass reuses it; later passes compute theirs from the sum just rebuilt.
      Plane made = supplied ? previous : control(cur, previous, thresholds[static_cast<std::size_t>(j)]);
      supplied = false;
      Plane &level = pyramid[static_cast<std::size_t>(j)];
      // The weights first, then the enlarged coarser level, in one buffer.
      Plane controlUp = scratchPlane(level);
      upSample(made, controlUp);
      filterResidual(level, controlUp, level);
      Plane up = scratchPlane(level);
      upSample(cur, up);
      fastAdd(level, up, level);
      cur = level;
      previous = made;
    }

    if (debug != nullptr) debug->writePlane(cur, "pedestalBeforeClipping");
    for (std::int32_t i = 0; i < cur.getRows(); ++i) {
      short *row = cur.getRow(i);
      // The sums can leave the range 0 to 4095: -3 becomes 0 and 5000 becomes 4095.
      for (std::int32_t j = 0; j < cur.getCols(); ++j) row[j] = row[j] < 0 ? 0 : (row[j] > 4095 ? 4095 : row[j]);
    }
    if (debug != nullptr) debug->writePlane(cur, "pedestal");
    pedestal = cur;
  });
}
