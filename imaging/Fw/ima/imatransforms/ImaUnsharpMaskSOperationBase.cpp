/*
 * Prepares and selects the convolution for a separable unsharp mask. setupTransform checks the
 * attributes and stores the kernel's size and origin; window, backwardTransformRegion and
 * chooseKernel all work from those stored values, so set-up has to come first. Under SHRINK it
 * also gives the output a smaller coordinate space. For each tile, chooseKernel fetches the input
 * image and tries the specialised forms before the general double one.
 */
#include "ImaUnsharpMaskSOperationBase.h"

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "DroskEnv.h"
#include "ImaColorSpace.h"
#include "ImaConvolutionUnsharpMaskOpI16p3Mmx.h"
#include "ImaConvolutionUnsharpMaskOpTT.h"
#include "ImaConvolutionUnsharpMaskOpT_old.h"
#include "ImaConvolutionUnsharpMaskOpU8p3Mmx.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaNopOp.h"
#include "ImaUnits.h"
#include "ImaXyCoordSpace.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"
#include "imaHeldSample.h"

namespace ima_unsharp_mask_s_operation_base {

const char *const kImaUnsharpMaskSOperationBaseFile = "ImaUnsharpMaskSOperation";

// The ending has to begin with the closing parenthesis: a 7 by 5 kernel produces "(7,5" followed
// by it.
std::string shrinkFailure(std::int32_t w, std::int32_t h, const char *ending) {
  return "ImaUnsharpMaskSOperation's SHRINK pad style will cause all output resolutions to be zero or negative "
         "because the kernel dimensions (" +
         std::to_string(w) + "," + std::to_string(h) + ending;
}

}  // namespace ima_unsharp_mask_s_operation_base

using ima_unsharp_mask_s_operation_base::kImaUnsharpMaskSOperationBaseFile;

// Without points the input is ignored, since there is no input point to connect it to.
ImaUnsharpMaskSOperationBase::ImaUnsharpMaskSOperationBase(const DroskSmartPtr<ImaTransform> &input,
                                                           const ConstDroskSmartPtr<TscKernel> &kernel, double gain,
                                                           ImaPadOp::Pad pad, bool withPoints)
    : ImaOperation(withPoints ? "in" : nullptr, withPoints ? "out" : nullptr) {
  kernelAttribute = declareAttribute<ConstDroskSmartPtr<TscKernel>>("kernel", kernel, this);
  padAttribute = declareAttribute<ImaPadOp::Pad>("pad", pad, this);
  gainAttribute = declareAttribute<double>("gain", gain, this);
  clippingAttribute = declareAttribute<bool>("clipping", true, this);
  if (withPoints && !input.isNull()) connect(0, input, 0);
}

// The attribute pointers are looked up in the new object by name. Copying them from the other
// object would leave the copy reading, and depending on the lifetime of, the other's attributes.
ImaUnsharpMaskSOperationBase::ImaUnsharpMaskSOperationBase(const ImaUnsharpMaskSOperationBase &other)
    : DroskRefCount<DroskMutex>(),
      ImaTransform(other),
      ImaOperation(other),
      kernelWidth(other.kernelWidth),
      kernelHeight(other.kernelHeight),
      originX(other.originX),
      originY(other.originY),
      kernelAttribute(findSimpleAttribute<ConstDroskSmartPtr<TscKernel>>(this, "kernel")),
      padAttribute(findSimpleAttribute<ImaPadOp::Pad>(this, "pad")),
      gainAttribute(findSimpleAttribute<double>(this, "gain")),
      clippingAttribute(findSimpleAttribute<bool>(this, "clipping")) {}

ImaUnsharpMaskSOperationBase::~ImaUnsharpMaskSOperationBase() = default;

void ImaUnsharpMaskSOperationBase::setupTransform() {
  ImaOperation::setupTransform();
  if (!hasGoodStatus()) return;
  const ImaPadOp::Pad pad = getPad();
  // The style is checked before the kernel, so an unsupported one fails even when there is no
  // kernel to apply.
  if (pad != ImaPadOp::JUNK && pad != ImaPadOp::COPY && pad != ImaPadOp::SHRINK) {
    setStatus(ImaError(600, "ImaUnsharpMaskSOperation only supports pad styles COPY, JUNK, and SHRINK",
                       kImaUnsharpMaskSOperationBaseFile, __LINE__));
    return;
  }
  const ConstDroskSmartPtr<TscKernel> k = getKernel();
  if (!k.isNull() && !k->isSeparable()) {
    setStatus(ImaError(600, "ImaUnsharpMaskSOperation only supports separable kernels",
                       kImaUnsharpMaskSOperationBaseFile, __LINE__));
    return;
  }
  // Width 0 stands for "no kernel" in window and backwardTransformRegion. The origin is the middle
  // sample, or the one left of the middle for an even size: width 5 gives 2, width 4 gives 1.
  kernelWidth = k.isNull() ? 0 : k->getWidth();
  kernelHeight = k.isNull() ? 0 : k->getHeight();
  originX = k.isNull() ? 0 : (kernelWidth - 1) / 2;
  originY = k.isNull() ? 0 : (kernelHeight - 1) / 2;
  // Without a kernel the input passes unchanged: nothing to take off.
  if (pad == ImaPadOp::SHRINK && !k.isNull() && !setShrunkSpace(kernelWidth - 1, kernelHeight - 1)) return;
}

// Here d and e are the kernel's size less one. The output's space is set only on success; both
// failures return before that step.
bool ImaUnsharpMaskSOperationBase::setShrunkSpace(std::int32_t d, std::int32_t e) {
  using ima_unsharp_mask_s_operation_base::shrinkFailure;
  const ConstDroskSmartPtr<ImaXyCoordSpace> space = getPrimaryImageInput()->getCoordSpace();
  // Such a space does not tie the image to a fixed list of pixel sizes, so its extent stays.
  // Outside pixel space, the listed resolutions are replaced by a single default entry.
  if (space->supportsArbitraryResolution()) {
    DroskSmartPtr<ImaXyCoordSpace> same(space->cloneXy());
    if (!same->isPixelSpace()) {
      same->clearResolutions();
      same->addResolution(ImaXyCoordSpace::Resolution{});
    }
    getPrimaryImageOutput()->setCoordSpace(same);
    return true;
  }
  std::uint32_t maxWidth = 0, maxHeight = 0;
  space->getMaxResolution(maxWidth, maxHeight);
  // Signed 64-bit arithmetic lets the result fall below zero. A width of 4 less 6 gives -2 and is
  // refused, where unsigned 32-bit arithmetic would wrap to a huge size.
  const std::int64_t width = static_cast<std::int64_t>(maxWidth) - d, height = static_cast<std::int64_t>(maxHeight) - e;
  if (width <= 0 || height <= 0) {
    setStatus(ImaError(600, shrinkFailure(kernelWidth, kernelHeight, ") are greater than the max image resolution"),
                       kImaUnsharpMaskSOperationBaseFile, __LINE__));
    return false;
  }
  DroskSmartPtr<ImaXyCoordSpace> shrunk;
  // In pixel space the extent is the pixel count itself: 100 by 80 under a 5 by 3 kernel becomes
  // 96 by 78.
  if (space->isPixelSpace()) {
    shrunk = DroskSmartPtr<ImaXyCoordSpace>(
        new ImaXyCoordSpace(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)));
  } else {
    // Pixels have a physical length only at a chosen resolution, so the lost columns and rows are
    // measured at the largest. With a width of 10 units over 1000 pixels, d = 4 takes off 0.04
    // units.
    DroskSmartPtr<ImaXyCoordSpace> atLargest(space->cloneXy());
    atLargest->selectResolutionByPixels(maxWidth, maxHeight);
    const std::int32_t unit = space->getUnit();
    shrunk = DroskSmartPtr<ImaXyCoordSpace>(
        space
            ->newSpaceWithoutResolutions(
                space->xDimension().getWidth() - atLargest->convertHorizontalSpan(ImaValue(d, IMA_UNIT_PIXEL), unit),
                space->yDimension().getWidth() - atLargest->convertVerticalSpan(ImaValue(e, IMA_UNIT_PIXEL), unit))
            ->cloneXy());
    for (std::uint32_t i = 0; i < space->numResolutions(); ++i) {
      std::uint32_t u = 0, v = 0;
      space->getResolutionPixels(i, u, v);
      if (u != 0 && v != 0) {
        // Resolutions too small for the kernel are dropped. With d = e = 4, 100 by 80 becomes 96
        // by 76, while 4 by 50 disappears. The test also keeps the unsigned subtractions from
        // wrapping.
        if (u > static_cast<std::uint32_t>(d) && v > static_cast<std::uint32_t>(e)) shrunk->addResolution(u - d, v - e);
      } else {
        // Unspecified in one direction: the other loses its part (at
        // least one pixel is kept).
        const std::uint32_t keptU = u == 0 ? 0 : (u > static_cast<std::uint32_t>(d) ? u - d : 1);
        const std::uint32_t keptV = v == 0 ? 0 : (v > static_cast<std::uint32_t>(e) ? v - e : 1);
        shrunk->addResolution(ImaXyCoordSpace::Resolution{ImaResolution(0, 0, keptU), ImaResolution(0, 0, keptV)});
      }
    }
    if (shrunk->numResolutions() == 0) {
      setStatus(ImaError(
          600, shrinkFailure(kernelWidth, kernelHeight, ") are greater than all the available image resolutions"),
          kImaUnsharpMaskSOperationBaseFile, __LINE__));
      return false;
    }
  }
  getPrimaryImageOutput()->setCoordSpace(shrunk);
  return true;
}

// The last argument asks for a larger input than output. It needs a kernel as well as SHRINK,
// because set-up leaves the output's space unshrunk when there is none.
ImaKernelWindow ImaUnsharpMaskSOperationBase::window() const {
  return ImaKernelWindow(kernelWidth, kernelHeight, originX, originY, getPad() == ImaPadOp::SHRINK && kernelWidth > 0);
}

DroskSmartPtr<ImaXyRegion> ImaUnsharpMaskSOperationBase::backwardTransformRegion(
    const DroskSmartPtr<ImaXyRegion> &region, std::int32_t, std::int32_t inputIndex) {
  if (kernelWidth == 0) return ImaOperation::backwardTransformRegion(region, 0, inputIndex);
  return imaKernelInputRegion(*this, region, inputIndex, window());
}

// Candidates are tried from the most specialised to the most general, and one that reports
// unusable tables is discarded for the next. A null kernel returns the input image through a no-op
// before any of this.
template <class T>
DroskSmartPtr<ImaImageOp> ImaUnsharpMaskSOperationBase::chooseKernel(const ImaTileId &id) {
  const DroskSmartPtr<Ima2DImage> image(imaKernelInputImage(*this, id, window()));
  const ConstDroskSmartPtr<TscKernel> k = getKernel();
  // lowest() matters for float, where min() is the smallest positive normal value and would cut
  // off all negative samples.
  double low = std::numeric_limits<T>::lowest(), high = std::numeric_limits<T>::max();
  const ConstDroskSmartPtr<ImaColorSpace> colors = getPrimaryImageInput()->getColorSpace();
  // Without a colour space the samples' range is the only one.
  if (getClipping() && !colors.isNull()) {
    low = colors->minValue;
    high = colors->maxValue;
  }
  if (k.isNull()) return DroskSmartPtr<ImaImageOp>(new ImaNopOp(image));
  const ImaPadOp::Pad pad = getPad();
  const bool enlarge = pad == ImaPadOp::SHRINK, copyEdges = pad == ImaPadOp::COPY;
  const double gain = getGain();
  const std::int32_t bands = image->dataOrg()->numBands;
  const bool optimization = DroskEnv::optimization(), integer = DroskEnv::integerKernel();
  if constexpr (std::numeric_limits<T>::is_integer) {
    // This form needs an odd kernel in both directions and 3 or 4 bands, the same number in input
    // and output.
    if (optimization && integer && DroskEnv::isIntelMmx() && (bands == 3 || bands == 4) &&
        getPrimaryImageOutput()->numBands() == bands && kernelWidth % 2 == 1 && kernelHeight % 2 == 1) {
      // Integer samples need whole limits, so fractions are cut toward zero: 254.7 becomes 254.
      const std::int32_t lo = imaHeldSample<std::int32_t>(std::trunc(low));
      const std::int32_t hi = imaHeldSample<std::int32_t>(std::trunc(high));
      DroskSmartPtr<ImaConvolutionUnsharpMaskOp> lanes;
      if constexpr (std::is_same_v<T, unsigned char>)
        lanes = DroskSmartPtr<ImaConvolutionUnsharpMaskOp>(
            new ImaConvolutionUnsharpMaskOpU8p3Mmx(image, k, gain, enlarge, copyEdges, true, lo, hi));
      else
        lanes = DroskSmartPtr<ImaConvolutionUnsharpMaskOp>(
            new ImaConvolutionUnsharpMaskOpI16p3Mmx(image, k, gain, enlarge, copyEdges, true, lo, hi));
      if (!lanes->hasUnusableTables()) return DroskSmartPtr<ImaImageOp>(lanes.get());
    }
  }
  // Integer samples use long arithmetic if the process settings ask for it, otherwise float. Float
  // samples use float arithmetic and keep fractional limits.
  if (optimization) {
    const T lo = imaHeldSample<T>(std::numeric_limits<T>::is_integer ? std::trunc(low) : low);
    const T hi = imaHeldSample<T>(std::numeric_limits<T>::is_integer ? std::trunc(high) : high);
    DroskSmartPtr<ImaConvolutionUnsharpMaskOp> op;
    if constexpr (std::numeric_limits<T>::is_integer) {
      if (integer)
        op = DroskSmartPtr<ImaConvolutionUnsharpMaskOp>(
            new ImaConvolutionUnsharpMaskOpTT<T, long>(image, k, gain, enlarge, copyEdges, true, lo, hi));
    }
    if (op.isNull())
      op = DroskSmartPtr<ImaConvolutionUnsharpMaskOp>(
          new ImaConvolutionUnsharpMaskOpTT<T, float>(image, k, gain, enlarge, copyEdges, true, lo, hi));
    if (!op->hasUnusableTables()) return DroskSmartPtr<ImaImageOp>(op.get());
  }
  // Reached when optimization is off or the chosen table form cannot be used. It works in double
  // and takes the limits without truncation.
  return DroskSmartPtr<ImaImageOp>(
      new ImaConvolutionUnsharpMaskOpT_old<T, double, double>(image, k, gain, enlarge, copyEdges, true, low, high));
}

// The template is defined in this source file, so the derived classes in other files depend on
// these three instances to link.
template DroskSmartPtr<ImaImageOp> ImaUnsharpMaskSOperationBase::chooseKernel<unsigned char>(const ImaTileId &);
template DroskSmartPtr<ImaImageOp> ImaUnsharpMaskSOperationBase::chooseKernel<short>(const ImaTileId &);
template DroskSmartPtr<ImaImageOp> ImaUnsharpMaskSOperationBase::chooseKernel<float>(const ImaTileId &);
