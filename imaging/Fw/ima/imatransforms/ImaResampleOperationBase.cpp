/*
 * Turns the size attributes into an output coordinate space, and later each output tile into the
 * input image and kernel that produce it. The set-up works out a target size, fits it to the
 * input's aspect ratio unless the mode is SCALEXY, and publishes the result. The tile and region
 * steps both ask inputRequest for the input resolution, so the rectangle requested and the image
 * read refer to the same pixel grid. Failures caught in the set-up become the status, while the
 * tile and region steps throw.
 */
#include "ImaResampleOperationBase.h"

#include <cstdint>
#include <limits>
#include <ostream>

#include "DroskEnv.h"
#include "ImaColorSpace.h"
#include "ImaCoreMisc.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaIntResampleOpT.h"
#include "ImaResampleOpBase.h"
#include "ImaResampleOpT.h"
#include "ImaResampleUserOp.h"
#include "ImaResampleUserOpT.h"
#include "ImaUnits.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"
#include "imaHeldSample.h"
#include "imaWriteAttributeBlock.h"
#include "pixelResolutionOf.h"

namespace ima_resample_operation_base {

const char *const kImaResampleOperationBaseFile = "ImaResampleOperation";

}  // namespace ima_resample_operation_base

using ima_resample_operation_base::kImaResampleOperationBaseFile;

ImaResampleOperationBase::ImaResampleOperationBase(const DroskSmartPtr<ImaTransform> &input, const ImaValue &width_,
                                                   const ImaValue &height_, ImaResamplingType::Enum type,
                                                   ImaResamplingMode::Enum mode_)
    : ImaOperation("in", "out") {
  // The returned pointers are kept so that later steps read the attributes without a lookup by
  // name. A member left unset here stays null.
  width = declareAttribute<ImaValue>("width", width_, this);
  height = declareAttribute<ImaValue>("height", height_, this);
  mode = declareAttribute<ImaResamplingMode::Enum>("mode", mode_, this);
  sizeScaleX = declareAttribute<double>("sizeScaleX", 1.0, this);
  sizeScaleY = declareAttribute<double>("sizeScaleY", 1.0, this);
  scaleX = declareAttribute<double>("scaleX", 1.0, this);
  scaleY = declareAttribute<double>("scaleY", 1.0, this);
  // Only an initial width in pixels turns this on; setOutputSize can turn it on later.
  fixedScaling = declareAttribute<bool>("fixedScaling", width_.getUnit() == IMA_UNIT_PIXEL, this);
  optimized8bit = declareAttribute<bool>("optimized8bit", true, this);
  // The process setting is read once, at construction, as the default; a later change of the
  // setting does not alter this attribute.
  integerMath = declareAttribute<bool>("integerMath", DroskEnv::integerKernel(), this);
  // The function and its size have no cached pointer. interpolationFunction and interpolationSize
  // find them by name.
  declareAttribute<ImaInterpolationFunction>("interpolationFcn", nullptr, this);
  declareAttribute<std::int32_t>("interpolationSize", 0, this);
  forceResample = declareAttribute<bool>("forceResample", false, this);
  resamplingType = declareAttribute<ImaResamplingType::Enum>("resamplingType", type, this);
  if (!input.isNull()) connect(0, input, 0);
}

// The pointers are looked up in this object and not copied from the other, since copied ones would
// refer to the source's attributes. A new cached attribute needs a line here as well as in the
// other constructor, or it is null in every clone.
ImaResampleOperationBase::ImaResampleOperationBase(const ImaResampleOperationBase &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other) {
  width = findSimpleAttribute<ImaValue>(this, "width");
  height = findSimpleAttribute<ImaValue>(this, "height");
  mode = findSimpleAttribute<ImaResamplingMode::Enum>(this, "mode");
  sizeScaleX = findSimpleAttribute<double>(this, "sizeScaleX");
  sizeScaleY = findSimpleAttribute<double>(this, "sizeScaleY");
  scaleX = findSimpleAttribute<double>(this, "scaleX");
  scaleY = findSimpleAttribute<double>(this, "scaleY");
  fixedScaling = findSimpleAttribute<bool>(this, "fixedScaling");
  optimized8bit = findSimpleAttribute<bool>(this, "optimized8bit");
  integerMath = findSimpleAttribute<bool>(this, "integerMath");
  forceResample = findSimpleAttribute<bool>(this, "forceResample");
  resamplingType = findSimpleAttribute<ImaResamplingType::Enum>(this, "resamplingType");
}

ImaResampleOperationBase::~ImaResampleOperationBase() = default;

void ImaResampleOperationBase::setOutputSize(const ImaValue &w, const ImaValue &h, ImaResamplingMode::Enum m) {
  width->setValue(w);
  height->setValue(h);
  mode->setValue(m);
  // Without the flag targetSize would relabel a width in pixels as arbitrary units, and the pixel
  // count would be lost.
  if (w.getUnit() == IMA_UNIT_PIXEL) fixedScaling->setValue(true);
}

void ImaResampleOperationBase::setOptimizations(bool eightBit, bool integer) {
  optimized8bit->setValue(eightBit);
  integerMath->setValue(integer);
}

void ImaResampleOperationBase::setResamplingType(ImaResamplingType::Enum type) {
  resamplingType->setValue(type);
  // A function takes precedence over the type wherever a kernel is chosen, so one left in place
  // would make the new type ineffective.
  findSimpleAttribute<ImaInterpolationFunction>(this, "interpolationFcn")->setValue(nullptr);
}

ImaInterpolationFunction ImaResampleOperationBase::interpolationFunction() const {
  const auto *attribute = findSimpleAttribute<ImaInterpolationFunction>(this, "interpolationFcn");
  // A missing attribute reads like an unset one: no function, so the resampling type decides.
  return attribute == nullptr ? nullptr : attribute->getValue();
}

std::int32_t ImaResampleOperationBase::interpolationSize() const {
  const auto *attribute = findSimpleAttribute<std::int32_t>(this, "interpolationSize");
  return attribute == nullptr ? 0 : attribute->getValue();
}

// Works out the requested size before any aspect fitting. The space passed by setupTransform is
// the output's, as the default set-up left it.
void ImaResampleOperationBase::targetSize(const ImaXyCoordSpace &space, ImaValue &w, ImaValue &h) const {
  const ImaValue &extentX = space.xDimension().getWidth(), &extentY = space.yDimension().getWidth();
  w = width->getValue();
  h = height->getValue();
  // A zero width means "scale the present extent". An extent of 640 pixels with scaleX 0.5 gives
  // 320 pixels; an extent in another unit uses sizeScaleX instead. The height is decided
  // separately, so one may be given and the other derived.
  if (w.getNumber() == 0)
    w = extentX * (extentX.getUnit() == IMA_UNIT_PIXEL ? scaleX->getValue() : sizeScaleX->getValue());
  if (h.getNumber() == 0)
    h = extentY * (extentY.getUnit() == IMA_UNIT_PIXEL ? scaleY->getValue() : sizeScaleY->getValue());
  // Only the width's unit is tested, but both values are relabelled. The numbers stay, so 320 x
  // 200 pixels becomes 320 x 200 arbitrary units: the proportions survive without fixing a pixel
  // count.
  if (w.getUnit() == IMA_UNIT_PIXEL && !fixedScaling->getValue()) {
    w = ImaValue(w.getNumber(), IMA_UNIT_ARBITRARY);
    h = ImaValue(h.getNumber(), IMA_UNIT_ARBITRARY);
  }
  // Relative units have no size of their own and are resolved against the space, into the unit of
  // its extent on that axis.
  if (isRelativeUnit(w.getUnit())) w = space.convertHorizontalSpan(w, extentX.getUnit());
  if (isRelativeUnit(h.getUnit())) h = space.convertVerticalSpan(h, extentY.getUnit());
}

// Changes one side of the target so that its width-to-height ratio equals the input's. For a 200 x
// 100 input and a 100 x 100 target, a is 2 and b is 1: EXTEND widens the target to 200 x 100,
// other modes lower it to 100 x 50. Equal ratios leave the size alone.
void ImaResampleOperationBase::fitToAspect(const ImaXyCoordSpace &input, ImaValue &w, ImaValue &h) const {
  double a = 0, b = 0;
  try {
    // The ratio needs both sides in one unit. Since h is a reference, the caller receives the
    // converted height even when no fitting follows.
    h = ImaValue(h, w.getUnit());
    const ImaValue &extentX = input.xDimension().getWidth();
    a = extentX.getNumber() / ImaValue(input.yDimension().getWidth(), extentX.getUnit()).getNumber();
    b = w.getNumber() / h.getNumber();
  } catch (const DroskError &) {
    return;  // units that do not convert: nothing to compare
  }
  // EXTEND enlarges the side that is too short, so the result covers the target; otherwise the
  // side that is too long shrinks and the result stays inside it.
  const bool extend = mode->getValue() == ImaResamplingMode::EXTEND;
  if (a > b) {
    if (extend)
      w = h * a;
    else
      h = w * (1 / a);
  } else if (a < b) {
    if (extend)
      h = w * (1 / a);
    else
      w = h * a;
  }
}

void ImaResampleOperationBase::setupTransform() {
  ImaOperation::setupTransform();
  if (!hasGoodStatus()) return;
  const ConstDroskSmartPtr<ImaXyCoordSpace> input = getPrimaryImageInput()->getCoordSpace();
  // With an empty list there would be no input resolution for inputRequest to serve later tiles
  // from, so the set-up stops here.
  if (input->numResolutions() == 0) {
    setStatus(ImaError(600, "There are no available resolutions in ImaResampleOperation", kImaResampleOperationBaseFile,
                       __LINE__));
    return;
  }
  const ConstDroskSmartPtr<ImaXyCoordSpace> output = getPrimaryImageOutput()->getCoordSpace();
  try {
    ImaValue w, h;
    targetSize(*output, w, h);
    // The target was derived from the output's space, but the proportions to keep are the input's.
    if (mode->getValue() != ImaResamplingMode::SCALEXY) fitToAspect(*input, w, h);
    ConstDroskSmartPtr<ImaXyCoordSpace> resized;
    if (w.getUnit() == IMA_UNIT_PIXEL) {
      // The height may still be in another unit, for example when it was set separately, and the
      // half-pixel test below needs pixels.
      const ImaValue pixelsHigh =
          h.getUnit() == IMA_UNIT_PIXEL ? h : output->convertVerticalSpan(h, IMA_UNIT_PIXEL);
      // A target below half a pixel has no pixel to render.
      if (w.getNumber() < 0.5 || pixelsHigh.getNumber() < 0.5)
        throw ImaError(13, "The resampled image must be at least one pixel wide and high",
                       kImaResampleOperationBaseFile, __LINE__);
      resized = ConstDroskSmartPtr<ImaXyCoordSpace>(new ImaXyCoordSpace(w, pixelsHigh));
    } else {
      // The resized space is cloned to get one whose resolution list can be edited before it is
      // published.
      DroskSmartPtr<ImaXyCoordSpace> space(output->newSpaceWithSize(w, h, false)->cloneXy());
      // With fixed scaling the listed resolutions are scaled by scaleX and scaleY. Otherwise the
      // list is replaced by a single default entry that gives no pixel count.
      if (fixedScaling->getValue()) {
        space->scaleResolutions(scaleX->getValue(), scaleY->getValue());
      } else {
        space->clearResolutions();
        space->addResolution(ImaXyCoordSpace::Resolution{});
      }
      resized = space;
    }
    // Reached only if nothing above threw; after an error the output keeps the space from the
    // default set-up.
    getPrimaryImageOutput()->setCoordSpace(resized);
  } catch (const DroskError &error) {
    setStatus(error);
  }
}

ImaXyCoordSpace::Resolution ImaResampleOperationBase::inputRequest(std::int32_t w, std::int32_t h) {
  const ConstDroskSmartPtr<ImaXyCoordSpace> input = getPrimaryImageInput()->getCoordSpace();
  if (input->supportsArbitraryResolution()) {
    // The input can deliver the output's size directly, which leaves the kernel no change of size
    // to make.
    if (!forceResample->getValue()) return pixelResolutionOf(*input, w, h);
    // With forceResample the output's density is carried over to the input's own extent, so the
    // input is rendered at its natural size for that density and the kernel does the scaling.
    const ImaXyCoordSpace::Resolution own = pixelResolutionOf(*getPrimaryImageOutput()->getCoordSpace(), w, h);
    const ImaValue &extentX = input->xDimension().getWidth(), &extentY = input->yDimension().getWidth();
    const double dx = own.x.unit == extentX.getUnit() ? own.x.dotsPerUnit : own.x.convert(extentX.getUnit());
    const double dy = own.y.unit == extentY.getUnit() ? own.y.dotsPerUnit : own.y.convert(extentY.getUnit());
    // The sample count is extent times density, truncated: 2.5 units at 75 dots per unit is 187.5
    // and becomes 187.
    return ImaXyCoordSpace::Resolution{
        ImaResolution(dx, extentX.getUnit(), static_cast<std::uint32_t>(extentX.getNumber() * dx)),
        ImaResolution(dy, extentY.getUnit(), static_cast<std::uint32_t>(extentY.getNumber() * dy))};
  }
  const std::uint32_t n = input->numResolutions();
  if (n == 0) throw ImaError(205, "No resolutions available", kImaResampleOperationBaseFile, __LINE__);
  std::int64_t best = -1;
  std::uint32_t bestW = 0, bestH = 0;
  // Entries smaller than the request on either axis are passed over, so that the kernel reduces
  // rather than enlarges where possible. For 300 x 200 and a list of 1024 x 768, 512 x 384 and 256
  // x 192, the first is taken, the second replaces it and the third is skipped. Of equal pixel
  // counts the earlier entry stays.
  for (std::uint32_t i = 0; i < n; ++i) {
    std::uint32_t p = 0, q = 0;
    input->getResolutionPixels(i, p, q);
    if (p < static_cast<std::uint32_t>(w) || q < static_cast<std::uint32_t>(h)) continue;
    // The pixel products in 64 bits: large sizes must not wrap into small.
    if (best < 0 || (p < bestW && q < bestH) ||
        static_cast<std::uint64_t>(p) * q < static_cast<std::uint64_t>(bestW) * bestH) {
      best = i;
      bestW = p;
      bestH = q;
    }
  }
  // No entry is large enough, so the kernel has to enlarge the biggest one.
  if (best < 0) input->getMaxResolution(bestW, bestH);
  return pixelResolutionOf(*input, static_cast<std::int32_t>(bestW), static_cast<std::int32_t>(bestH));
}

ImaResampleOperationBase::KernelInputs ImaResampleOperationBase::kernelInputs(const ImaTileId &id) {
  KernelInputs k;
  k.width = id.width;
  k.height = id.height;
  auto *source = getPrimaryImageInput()->getConnectedImageOutput(true);
  if (source == nullptr)
    throw ImaError(3, "The input of ImaResampleOperation is not connected", kImaResampleOperationBaseFile, __LINE__);
  // The image may differ in size from the tile; closing that gap is the kernel's work.
  // backwardTransformRegion makes the same request for its region.
  k.image = source->get2DImage(inputRequest(id.width, id.height));
  if (k.image.isNull()) throw ImaError(3, "No input image for the resampled tile", kImaResampleOperationBaseFile, __LINE__);
  k.type = resamplingType->getValue();
  k.function = interpolationFunction();
  k.size = interpolationSize();
  k.inBands = getPrimaryImageInput()->numBands();
  k.outBands = getPrimaryImageOutput()->numBands();
  const ConstDroskSmartPtr<ImaColorSpace> colours = getPrimaryImageOutput()->getColorSpace();
  if (!colours.isNull()) {
    k.low = colours->minValue;
    k.high = colours->maxValue;
  } else {
    ImaCoreMisc::getDataTypeMinMaxValues(getPrimaryImageOutput()->commonPrecision(), k.low, k.high);
  }
  return k;
}

template <class T>
DroskSmartPtr<ImaImageOp> ImaResampleOperationBase::interpolatingKernel(const KernelInputs &k) const {
  const T low = imaHeldSample<T>(k.low), high = imaHeldSample<T>(k.high);
  // The function and its size are each passed twice, and backwardTransformRegion passes the size
  // twice too. The two calls must stay in step, or the input region would not match what the
  // kernel reads.
  if (k.function != nullptr)
    return new ImaResampleUserOpT<T>(k.image, k.width, k.height, k.function, k.size, k.function, k.size, low, high);
  // A compile-time test, so the fixed-point kernel is never instantiated for float.
  if constexpr (std::numeric_limits<T>::is_integer) {
    const bool resized = k.width != k.image->imageRect().width || k.height != k.image->imageRect().height;
    // The limit of 2^20 is tested on the unconverted double, before any narrowing to T. Eight-bit
    // samples with a maximum of 255 pass easily.
    if (integerMath->getValue() && resized && k.high < 1048576.0)
      return new ImaIntResampleOpT<T>(k.image, k.width, k.height, k.type, low, high);
  }
  return new ImaResampleOpT<T>(k.image, k.width, k.height, k.type, low, high);
}

// The template is defined in this source file, so other files can link only to the instantiations
// listed here. A further sample type needs its own line.
template DroskSmartPtr<ImaImageOp> ImaResampleOperationBase::interpolatingKernel<unsigned char>(
    const KernelInputs &) const;
template DroskSmartPtr<ImaImageOp> ImaResampleOperationBase::interpolatingKernel<short>(const KernelInputs &) const;
template DroskSmartPtr<ImaImageOp> ImaResampleOperationBase::interpolatingKernel<unsigned short>(
    const KernelInputs &) const;
template DroskSmartPtr<ImaImageOp> ImaResampleOperationBase::interpolatingKernel<float>(const KernelInputs &) const;

DroskSmartPtr<ImaXyRegion> ImaResampleOperationBase::backwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                                             std::int32_t, std::int32_t) {
  if (region.isNull())
    throw ImaError(4, "NULL region passed to a region mapping", kImaResampleOperationBaseFile, __LINE__);
  // The region's selected resolution supplies the full output size in pixels, which together with
  // the input size fixes the scale of the mapping; the region's rectangle is only the part wanted.
  const ImaXyCoordSpace::Resolution &selected = region->getXyCoordSpace()->getSelectedResolution();
  const auto w = static_cast<std::int32_t>(selected.x.samples), h = static_cast<std::int32_t>(selected.y.samples);
  const ImaXyCoordSpace::Resolution request = inputRequest(w, h);
  const auto inW = static_cast<std::int32_t>(request.x.samples), inH = static_cast<std::int32_t>(request.y.samples);
  const ImaRect out = region->getPixelRect();
  const ImaInterpolationFunction function = interpolationFunction();
  // This follows the same order as interpolatingKernel, function before type, because the two
  // cases compute the source rectangle differently.
  const ImaRect in = function != nullptr
                         ? ImaResampleUserOp::sourceRect(inW, inH, w, h, interpolationSize(), interpolationSize(), out)
                         : ImaResampleOpBase::sourceRect(inW, inH, w, h, resamplingType->getValue(), out);
  // The kernels repeat the edges themselves: the input is asked only for
  // pixels it has.
  return mapRegionToInput(region, getPrimaryImageInput(), inW, inH, in.intersect(ImaRect(0, 0, inW, inH)));
}

bool ImaResampleOperationBase::saveAttributes(ImaSaveTransformVector &, std::ostream &stream, std::int32_t option) {
  const ImaInterpolationFunction function = interpolationFunction();
  // The check comes before any output, so a refused save leaves nothing from this method in the
  // stream.
  if (option == 0 && function != nullptr)
    throw ImaError(23, std::string("Error attempting to write non-persistent attribute interpolationFcn of ") +
                           className(),
                   kImaResampleOperationBaseFile, __LINE__);
  imaWriteAttributeBlock(*this, stream, "interpolationFcn", [&](std::ostream &out) {
    // With option 0 the line is left out; the check above has already ensured that no function is
    // set in that case.
    if (option != 0)
      out << "\tinterpolationFcn = " << (option == 2 ? reinterpret_cast<std::uintptr_t>(function) : 0) << " ;\n";
  });
  return true;
}
