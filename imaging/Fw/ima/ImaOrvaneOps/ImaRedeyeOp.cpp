/*
 * Smooths the pixels along the border of repaired red-eye defects. setKernel stores the kernel's
 * sizes and weights, which outputInfo needs to refuse an image that is too small and smooth needs
 * for its sums. After a region's repair, afterFix fetches the engine's class map and picks the
 * smoothing for the element type of the work buffer. Until a kernel is set, outputInfo and
 * afterFix add nothing to the plain repair.
 */
#include "ImaRedeyeOp.h"

#include <string>

#include "ImaCoreMisc.h"
#include "ImaSimpleDataOrg.h"

namespace ima_redeye_op {

const char *const kImaRedeyeOpFile = "ImaRedeyeOp";

// Right and bottom edges are exclusive: in an outer rectangle from x = 0 with width 10, a window 3
// wide fits at x = 7 (7 + 3 = 10) but not at x = 8.
bool contains(const ImaRect &outer, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  return x >= outer.x && y >= outer.y && x + w <= outer.x + outer.width && y + h <= outer.y + outer.height;
}

// Half away from zero, without clamping: the sum of a normalised kernel
// stays in range.
template <class T>
T stored(double sum) {
  // The cast cuts toward zero, so the half takes the sign of the sum: 2.5 gives 3 and -2.5 gives
  // -3.
  return static_cast<T>(sum >= 0 ? sum + 0.5 : sum - 0.5);
}
template <>
float stored<float>(double sum) {
  return static_cast<float>(sum);
}

}  // namespace ima_redeye_op

bool ImaRedeyeOp::outputInfo(ImaOutputInfo &info, int n) {
  if (!ImaDROp::outputInfo(info, n)) return false;
  if (!kernelSet) return true;
  const ImaRect whole = image->imageRect();
  // Counts the whole window positions in each direction. A kernel 5 wide on an image 4 wide gives
  // 4 - 5 + 1 = 0 and is refused; on an image 5 wide it gives 1 and passes.
  if (whole.width - kernelWidth + 1 <= 0 || whole.height - kernelHeight + 1 <= 0) {
    status = ImaError(123, "the image size is less than the kernel size", ima_redeye_op::kImaRedeyeOpFile, __LINE__);
    info.setError(status);
    return false;
  }
  return true;
}

void ImaRedeyeOp::setKernel(const ConstDroskSmartPtr<TscKernel> &newKernel) {
  // An empty kernel leaves the repair as the engine made it.
  if (newKernel.isNull()) return;
  kernelSet = true;
  kernel = newKernel;
  kernelWidth = kernel->getWidth();
  kernelHeight = kernel->getHeight();
  // The division rounds down. Width 3 puts the centre at column 1; width 4 puts it at column 2, so
  // that window reaches two pixels to the left and one to the right.
  halfWidth = kernelWidth / 2;
  halfHeight = kernelHeight / 2;
  const double *values = kernel->getKernel();
  weights.assign(values, values + static_cast<std::size_t>(kernelWidth) * static_cast<std::size_t>(kernelHeight));
}

void ImaRedeyeOp::tune(DRcontext *context, const DRredEyeSettings &settings) {
  const std::int32_t result = ImaDRsettingsTraits<DRredEyeSettings>::tune(context, settings);
  if (result != kDRok)
    throw ImaError(203, "Invalid status from DRtune: " + std::to_string(result), ima_redeye_op::kImaRedeyeOpFile,
                   __LINE__);
}

void ImaRedeyeOp::afterFix(ImaDRContext &context, ImaRectBuffer &work, std::int32_t k) {
  if (!kernelSet) return;
  // A list detected elsewhere brings no rectangles to smooth along.
  if (static_cast<std::size_t>(k) >= regions.size()) return;
  DRbitPlane *classMap = nullptr;
  if (DRgetClassMap(&context.context, &classMap) != kDRok)
    throw ImaError(3, "error in DRgetClassMap", ima_redeye_op::kImaRedeyeOpFile, __LINE__);
  const ImaRect &region = regions[static_cast<std::size_t>(k)].rect;
  const ImaDataType type = work.getDataOrg()->getDataType();
  if (type == ImaDataType::UnsignedChar)
    smooth<std::uint8_t>(classMap, work, region);
  else if (type == ImaDataType::Short)
    smooth<std::int16_t>(classMap, work, region);
  else if (type == ImaDataType::Float)
    smooth<float>(classMap, work, region);
  else
    ImaCoreMisc::throwUnsupportedDataType(type, "ImaRedeyeOp", ima_redeye_op::kImaRedeyeOpFile, __LINE__);
}

// Rewrites the three bands of each pixel whose kernel window mixes corrected and uncorrected
// pixels. Sums are read from a copy, because a pixel already smoothed would otherwise feed into
// the sums of its neighbours.
template <class T>
void ImaRedeyeOp::smooth(const DRbitPlane *classMap, ImaRectBuffer &work, const ImaRect &region) {
  using ima_redeye_op::contains;
  const ImaRect bounds = work.getRect();
  // The source: the pixels as repaired, before any of them is smoothed.
  const ImaRect sourceRect =
      ImaRect(region.x - kernelWidth + 1, region.y - kernelHeight + 1, region.width + 2 * kernelWidth - 2,
              region.height + 2 * kernelHeight - 2)
          .intersect(bounds);
  if (sourceRect.width <= 0 || sourceRect.height <= 0) return;
  ImaRectBuffer source(sourceRect, 3, PixelInterleaved, work.getDataOrg()->getDataType());
  source.copyFrom(work, sourceRect);
  const auto *workOrg = dynamic_cast<const ImaSimpleDataOrg *>(work.getDataOrg().get());
  const auto *sourceOrg = dynamic_cast<const ImaSimpleDataOrg *>(source.getDataOrg().get());
  std::uint8_t *workBytes = work.data();
  const std::uint8_t *sourceBytes = source.data();
  const auto sourceAt = [&](std::int32_t x, std::int32_t y, std::int32_t band) {
    // Offsets count from the buffer's own corner, so the origin of its rectangle is subtracted
    // first.
    return *reinterpret_cast<const T *>(sourceBytes + sourceOrg->offsetOf(x - sourceRect.x, y - sourceRect.y, band));
  };
  // These are the pixels whose window can touch the region. For a region from x = 10 with width 4
  // and a kernel 3 wide, they are x = 9 to 14; their windows span 8 to 15, just what the source
  // holds before clipping.
  const ImaRect area = ImaRect(region.x - halfWidth, region.y - halfHeight, region.width + 2 * halfWidth,
                               region.height + 2 * halfHeight)
                           .intersect(bounds);
  const std::int32_t full = kernelWidth * kernelHeight;
  for (std::int32_t y = area.y; y < area.y + area.height; ++y) {
    for (std::int32_t x = area.x; x < area.x + area.width; ++x) {
      const std::int32_t wx = x - halfWidth, wy = y - halfHeight;
      // Near the border of the work buffer the window may not fit. Such a pixel keeps its repaired
      // value, since a partial window would leave weights out of the sum.
      if (!contains(sourceRect, wx, wy, kernelWidth, kernelHeight)) continue;
      std::int32_t defects = 0;
      for (std::int32_t r = 0; r < kernelHeight; ++r)
        for (std::int32_t c = 0; c < kernelWidth; ++c) {
          const std::int32_t px = wx + c, py = wy + r;
          // Positions outside the region count as uncorrected.
          if (!contains(region, px, py, 1, 1)) continue;
          std::int32_t bit = 0;
          // The class map is addressed from the region's corner, unlike px and py. A failed query
          // also counts as uncorrected.
          if (DRqueryPoint(classMap, px - region.x, py - region.y, &bit) == kDRok && bit != 0) ++defects;
        }
      // With a 3 x 3 kernel, 1 to 8 corrected pixels lead to smoothing; 0 lies clear of the defect
      // and 9 lies wholly inside it.
      if (defects == 0 || defects == full) continue;
      for (std::int32_t band = 0; band < 3; ++band) {
        double sum = 0;
        for (std::int32_t r = 0; r < kernelHeight; ++r)
          for (std::int32_t c = 0; c < kernelWidth; ++c)
            sum += sourceAt(wx + c, wy + r, band) * weights[static_cast<std::size_t>(kernelWidth * r + c)];
        *reinterpret_cast<T *>(workBytes + workOrg->offsetOf(x - bounds.x, y - bounds.y, band)) =
            ima_redeye_op::stored<T>(sum);
      }
    }
  }
}
