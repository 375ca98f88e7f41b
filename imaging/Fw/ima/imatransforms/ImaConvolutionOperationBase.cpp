/*
 * A tile's convolution is prepared here, from kernel geometry to the pixel operation that does the
 * arithmetic. Set-up takes the kernel's size, anchors and coefficients; prepareInputsForItem then
 * announces what a tile depends on, and a derived determineOp combines inputImageFor, clampRange
 * and chooseKernel. The border widths, the widened tile sizes and the input window all derive from
 * the same size and anchor fields, so they must change together. The internal pad operation is
 * shared by all tiles, guarded by padLock, and dropped at each set-up.
 */
#include "ImaConvolutionOperationBase.h"

#include "ImaColorSpace.h"

#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "DroskEnv.h"
#include "DroskMutexLock.h"
#include "DroskProcessWide.h"
#include "ImaConvolution3x3OpT.h"
#include "ImaConvolutionOpT.h"
#include "ImaConvolutionSeparableOpI16p3Mmx.h"
#include "ImaConvolutionSeparableOpT.h"
#include "ImaConvolutionSeparableOpTT_fp.h"
#include "ImaConvolutionSeparableOpTT_fp3.h"
#include "ImaConvolutionSeparableOpT_int.h"
#include "ImaConvolutionSeparableOpT_int3.h"
#include "ImaConvolutionSeparableOpU8p3Mmx.h"
#include "ImaConvolutionSparseOpTT.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaImageStreamData.h"
#include "ImaInputConnectionPoint.h"
#include "ImaNopOp.h"
#include "ImaSmartRenderedItemVector.h"
#include "ImaTile.h"
#include "ImaUnits.h"
#include "ImaXyCoordSpace.h"
#include "ImaXySimpleRegion.h"
#include "TscGeneralKernel.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"
#include "imaHeldSample.h"
#include "imaConnectAcrossAggregates.h"
#include "imaKernelInputRegion.h"

namespace ima_convolution_operation_base {

const char *const kImaConvolutionOperationBaseFile = "ImaConvolutionOperation";

// The default "kernel": 1 x 1 holding 1.0, one for every instance.
struct IdentityKernel {
  IdentityKernel() {
    const double one = 1.0;
    kernel = ConstDroskSmartPtr<TscKernel>(new TscGeneralKernel(1, 1, &one));
  }
  ConstDroskSmartPtr<TscKernel> kernel;
};
DroskProcessWide<IdentityKernel> identityKernel;

// Indexed by the value of Method, so the order must match the enum.
const char *const kMethodWords[] = {"AUTO", "GENERAL", "SEPARABLE", "SPARSE", "G3X3"};

}  // namespace ima_convolution_operation_base

using ima_convolution_operation_base::kImaConvolutionOperationBaseFile;

std::ostream &operator<<(std::ostream &stream, ImaConvolutionOperationBase::Method method) {
  // The unsigned cast turns a negative value into a huge one, so a single comparison keeps both
  // ends inside the table.
  const auto i = static_cast<unsigned>(method);
  return stream << (i <= 4 ? ima_convolution_operation_base::kMethodWords[i] : "??");
}

std::istream &operator>>(std::istream &stream, ImaConvolutionOperationBase::Method &method) {
  std::string word;
  stream >> word;
  for (int i = 0; i <= 4; ++i)
    if (word == ima_convolution_operation_base::kMethodWords[i]) {
      method = static_cast<ImaConvolutionOperationBase::Method>(i);
      return stream;
    }
  // The method argument is untouched on failure. A stream set to throw on failbit raises its own
  // exception here, before the ImaError.
  stream.setstate(std::ios::failbit);
  throw ImaError(13, "Unknown ImaConvolutionOperationBase::Method", kImaConvolutionOperationBaseFile, 330);
}

const ConstDroskSmartPtr<TscKernel> &ImaConvolutionOperationBase::identityKernel() {
  return ima_convolution_operation_base::identityKernel.get().kernel;
}

// The attributes must exist before takeKernelSize, which reads "kernel" and "convolve". The three
// declared without a field are looked up by name when needed, in clampRange and ensurePad.
ImaConvolutionOperationBase::ImaConvolutionOperationBase(const DroskSmartPtr<ImaTransform> &input,
                                                         const ConstDroskSmartPtr<TscKernel> &kernel, ImaPadOp::Pad pad,
                                                         bool convolve)
    : ImaOperation("in", "out") {
  if (!input.isNull()) connect(0, input, 0);
  optionAttribute = declareAttribute<int>("option", 1, this);
  padAttribute = declareAttribute<ImaPadOp::Pad>("pad", pad, this);
  convolveAttribute = declareAttribute<bool>("convolve", convolve, this);
  kernelAttribute = declareAttribute<ConstDroskSmartPtr<TscKernel>>("kernel", kernel, this);
  methodAttribute = declareAttribute<Method>("optimizing", AUTO, this);
  declareAttribute<bool>("clipping", true, this);
  declareAttribute<bool>("autoClipping", true, this);
  declareAttribute<double>("padValue", 0.0, this);
  takeKernelSize();
}

// Attribute pointers are found again by name so that they refer to the copy's own attributes. The
// pad operation, coefficients and non-zero count are not taken over: the copy starts without them
// and gets them from its own set-up and tiles.
ImaConvolutionOperationBase::ImaConvolutionOperationBase(const ImaConvolutionOperationBase &other)
    : DroskRefCount<DroskMutex>(),
      ImaTransform(other),
      ImaOperation(other),
      anchorX(other.anchorX),
      anchorY(other.anchorY),
      optionAttribute(findSimpleAttribute<int>(this, "option")),
      kernelAttribute(findSimpleAttribute<ConstDroskSmartPtr<TscKernel>>(this, "kernel")),
      padAttribute(findSimpleAttribute<ImaPadOp::Pad>(this, "pad")),
      convolveAttribute(findSimpleAttribute<bool>(this, "convolve")),
      methodAttribute(findSimpleAttribute<Method>(this, "optimizing")) {
  const ConstDroskSmartPtr<TscKernel> k = getKernel();
  kernelWidth = k.isNull() ? 0 : k->getWidth();
  kernelHeight = k.isNull() ? 0 : k->getHeight();
}

ImaConvolutionOperationBase::~ImaConvolutionOperationBase() = default;

// The anchor is the number of kernel columns (or rows) before the output pixel. Odd sizes give the
// same anchor either way: width 3 gives 1. Even sizes differ, because convolving mirrors the
// kernel: width 4 gives 4 - 2 - 1 = 1 when convolving and 4 / 2 = 2 when not. A null kernel leaves
// the fields as they were.
void ImaConvolutionOperationBase::takeKernelSize() {
  const ConstDroskSmartPtr<TscKernel> k = getKernel();
  if (k.isNull()) return;
  kernelWidth = k->getWidth();
  kernelHeight = k->getHeight();
  const bool convolve = isConvolving();
  anchorX = convolve ? kernelWidth - kernelWidth / 2 - 1 : kernelWidth / 2;
  anchorY = convolve ? kernelHeight - kernelHeight / 2 - 1 : kernelHeight / 2;
}

// False for SHRINK, COPY and JUNK, whose tiles read the input directly.
bool ImaConvolutionOperationBase::padNeeded() const {
  const ImaPadOp::Pad pad = getPad();
  return pad == ImaPadOp::CONSTANT || pad == ImaPadOp::EXTEND || pad == ImaPadOp::MIRROR || pad == ImaPadOp::WRAP;
}

DroskSmartPtr<ImaOperation> ImaConvolutionOperationBase::getPadTransform() {
  const DroskMutexLock hold(&padLock);
  return padTransform;
}

void ImaConvolutionOperationBase::setupTransform() {
  {
    // A pad operation built earlier has the old border widths, style and value and the old
    // connection, so it is dropped; the next tile that needs one builds it afresh.
    const DroskMutexLock hold(&padLock);
    padTransform = DroskSmartPtr<ImaOperation>();
  }
  const ConstDroskSmartPtr<TscKernel> k = getKernel();
  // Cleared first so that a null kernel leaves no pointer to an earlier kernel's values;
  // clampRange and the count below test it for null.
  coefficients = nullptr;
  if (!k.isNull()) {
    takeKernelSize();
    coefficients = k->getKernel();
  }
  ImaOperation::setupTransform();
  if (!hasGoodStatus()) return;
  if (getPad() == ImaPadOp::SHRINK && !k.isNull()) {
    const ConstDroskSmartPtr<ImaXyCoordSpace> space = getPrimaryImageInput()->getCoordSpace();
    std::uint32_t maxWidth = 0, maxHeight = 0;
    space->getMaxResolution(maxWidth, maxHeight);
    // Widened to 64 bits and signed so that a kernel larger than the image gives a negative size
    // rather than wrapping. With a 5-wide kernel, 100 pixels give 96, while 4 pixels give 0 and
    // error 602.
    const std::int64_t width = static_cast<std::int64_t>(maxWidth) - (kernelWidth - 1);
    const std::int64_t height = static_cast<std::int64_t>(maxHeight) - (kernelHeight - 1);
    if (width <= 0 || height <= 0) {
      setStatus(
          ImaError(602, "the kernel size is greater than the image size", kImaConvolutionOperationBaseFile, __LINE__));
      return;
    }
    // Pixel spans are converted at the largest resolution, which is selected on a clone so that
    // the input's own space is not altered.
    DroskSmartPtr<ImaXyCoordSpace> atLargest(space->cloneXy());
    atLargest->selectResolutionByPixels(maxWidth, maxHeight);
    const std::int32_t unit = space->getUnit();
    const auto span = [&](std::int32_t pixels, bool horizontal) {
      const ImaValue v(pixels, IMA_UNIT_PIXEL);
      return horizontal ? atLargest->convertHorizontalSpan(v, unit) : atLargest->convertVerticalSpan(v, unit);
    };
    DroskSmartPtr<ImaXyCoordSpace> cropped;
    if (space->isPixelSpace()) {
      cropped = DroskSmartPtr<ImaXyCoordSpace>(
          new ImaXyCoordSpace(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)));
    } else {
      // The extent shrinks by the same share as the pixel count, which keeps the pixel size: 10
      // units at 1000 pixels with a 5-wide kernel become 9.96 units at 996 pixels. Only this
      // largest resolution is then added.
      cropped = DroskSmartPtr<ImaXyCoordSpace>(
          space
              ->newSpaceWithoutResolutions(space->xDimension().getWidth() - span(kernelWidth - 1, true),
                                           space->yDimension().getWidth() - span(kernelHeight - 1, false))
              ->cloneXy());
      cropped->addResolution(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
    }
    // Pixel spaces have their origin at 0, relative ones keep theirs.
    if (!space->isPixelSpace() && !space->isRelativeSpace()) {
      // The first output pixel lies over input pixel (anchorX, anchorY), so the origin moves by
      // that much to keep the picture in place.
      cropped->setOrigin(0, space->xDimension().getOrigin() + span(anchorX, true));
      cropped->setOrigin(1, space->yDimension().getOrigin() + span(anchorY, false));
    }
    getPrimaryImageOutput()->setCoordSpace(cropped);
  }
  // Counted from zero at each set-up; chooseKernel compares it with the kernel's area to decide
  // whether the sparse kernel pays.
  nonZeroCount = 0;
  if (coefficients != nullptr)
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(kernelWidth) * kernelHeight; ++i)
      if (coefficients[i] != 0.0) ++nonZeroCount;
}

DroskSmartPtr<ImaXyRegion> ImaConvolutionOperationBase::backwardTransformRegion(
    const DroskSmartPtr<ImaXyRegion> &region, std::int32_t, std::int32_t inputIndex) {
  return imaKernelInputRegion(*this, region, inputIndex, window());
}

ImaKernelWindow ImaConvolutionOperationBase::window() const {
  return ImaKernelWindow(kernelWidth, kernelHeight, anchorX, anchorY,
                         getPad() == ImaPadOp::SHRINK && !getKernel().isNull());
}

// The lock is held from the test to the assignment, so tiles running at once share one pad
// operation. The borders add up to the kernel size less one: width 4 with anchor 1 gives 1 on the
// left and 2 on the right.
DroskSmartPtr<ImaOperation> ImaConvolutionOperationBase::ensurePad() {
  const DroskMutexLock hold(&padLock);
  if (padTransform.isNull()) {
    const double value = getAttributeValue<double>(this, "padValue");
    DroskSmartPtr<ImaOperation> pad =
        makePad(anchorX, kernelWidth - anchorX - 1, anchorY, kernelHeight - anchorY - 1, getPad(), value);
    ImaOutputConnectionPoint *feeding = getPrimaryInput()->getConnectedOutput(true);
    if (feeding == nullptr)
      throw ImaError(3, "The convolution's input is not connected", kImaConvolutionOperationBaseFile, __LINE__);
    imaConnectAcrossAggregates(*pad, feeding);
    // Stored only once connected; if something above throws, the field stays null and the next
    // tile tries again.
    padTransform = pad;
  }
  // Tested for a reused pad operation too, so its error reaches every tile that asks for it.
  if (!padTransform->getPrimaryOutput()->isStatusGood()) {
    DroskError status;
    padTransform->getStatusError(status);
    throw status;
  }
  return padTransform;
}

void ImaConvolutionOperationBase::prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item,
                                                       ImaSmartRenderedItemVector &dependencies) {
  ensureSetUp();
  if (!padNeeded() || getKernel().isNull()) {
    ImaTransform::prepareInputsForItem(item, dependencies);
    return;
  }
  auto *tile = dynamic_cast<ImaTile *>(item.get());
  if (tile == nullptr)
    throw ImaError(122, "The rendered item for an output image was not a tile", kImaConvolutionOperationBaseFile, 404);
  const DroskSmartPtr<ImaOperation> pad = ensurePad();
  ImaImageOutputCP *padOutput = pad->getPrimaryImageOutput();
  // The region is expressed at the padded resolution: a 1000-pixel-wide output and a 5-wide kernel
  // ask for 1004.
  const DroskSmartPtr<ImaXyRegion> wanted(new ImaXySimpleRegion(padOutput->getCoordSpace()));
  wanted->toPixels(static_cast<std::uint32_t>(tile->id.width + kernelWidth - 1),
                   static_cast<std::uint32_t>(tile->id.height + kernelHeight - 1));
  // The window starts at the tile's own x and y, with no anchor subtracted, because the pad has
  // already moved the image right and down by the anchor. With a 5 x 5 kernel, a 64 x 64 tile at
  // (128, 0) needs 68 x 68 at (128, 0).
  const ImaRect r = tile->getRect();
  wanted->setPixelRect(ImaRect(r.x, r.y, r.width + kernelWidth - 1, r.height + kernelHeight - 1));
  padOutput->getImageStreamData("generateDependencies")->generateDependencies(wanted, dependencies);
}

Ima2DImage *ImaConvolutionOperationBase::inputImageFor(const ImaTileId &id) {
  if (padNeeded() && !getKernel().isNull()) {
    // The resolution must be widened exactly as in prepareInputsForItem, or the tile fetched would
    // not be the one announced there.
    const ImaTileId widened(id.column, id.row, id.width + kernelWidth - 1, id.height + kernelHeight - 1);
    return ensurePad()->getPrimaryImageOutput()->get2DImage(widened);
  }
  return imaKernelInputImage(*this, id, window());
}

// With "autoClipping" on, "clipping" is ignored and the coefficients decide whether results can
// leave the input's range. Weights 0.25, 0.5, 0.25 stay within 0 to 1 and add up to 1, so nothing
// is clipped; 0.5 three times adds up to 1.5 and a weight of -1 is negative, so either turns
// clipping on. Without a kernel it stays off.
ImaConvolutionOperationBase::ClampRange ImaConvolutionOperationBase::clampRange(double typeMin, double typeMax) {
  ClampRange range;
  const bool automatic = getAttributeValue<bool>(this, "autoClipping");
  if (automatic) {
    if (coefficients != nullptr) {
      double sum = 0;
      for (std::int64_t i = 0; i < static_cast<std::int64_t>(kernelWidth) * kernelHeight; ++i) {
        if (coefficients[i] < 0.0 || coefficients[i] > 1.0) range.clip = true;
        sum += coefficients[i];
      }
      if (sum > 1.0) range.clip = true;
    }
  } else {
    range.clip = getAttributeValue<bool>(this, "clipping");
  }
  const ConstDroskSmartPtr<ImaColorSpace> colors = getPrimaryImageInput()->getColorSpace();
  // Without a colour space there is no range but the samples'.
  if (range.clip && !colors.isNull()) {
    range.min = colors->minValue;
    range.max = colors->maxValue;
  } else {
    range.min = typeMin;
    range.max = typeMax;
  }
  return range;
}

// Tries the most specialised kernel first and falls through to the general one. A forced method
// that does not fit the kernel, such as SEPARABLE for an inseparable one or G3X3 for a 5 x 5, also
// ends at the general kernel; SPARSE is taken for any shape.
template <class T>
DroskSmartPtr<ImaImageOp> ImaConvolutionOperationBase::chooseKernel(Ima2DImage *input, const ClampRange &range) {
  const DroskSmartPtr<Ima2DImage> image(input);
  const ConstDroskSmartPtr<TscKernel> k = getKernel();
  if (k.isNull()) return DroskSmartPtr<ImaImageOp>(new ImaNopOp(image));
  const ImaPadOp::Pad pad = getPad();
  // True when the input image is larger than the output by the kernel size less one, which holds
  // for padded borders and for SHRINK.
  const bool enlarge = padNeeded() || pad == ImaPadOp::SHRINK, copyEdges = pad == ImaPadOp::COPY;
  const bool convolve = isConvolving(), clip = range.clip;
  // Integer bounds rounded inwards.
  constexpr bool integer = std::numeric_limits<T>::is_integer;
  // For integer samples a range of 0.5 to 254.5 becomes 1 to 254, so no clamped result falls
  // outside it.
  const T low = imaHeldSample<T>(integer ? std::ceil(range.min) : range.min);
  const T high = imaHeldSample<T>(integer ? std::floor(range.max) : range.max);
  const Method method = getMethod();
  const std::int32_t bands = image->dataOrg()->numBands;
  const auto made = [](ImaImageOp *op) { return DroskSmartPtr<ImaImageOp>(op); };
  if (method == SPARSE)
    return made(new ImaConvolutionSparseOpTT<T, T>(image, k, enlarge, copyEdges, convolve, clip, low, high));
  if ((method == AUTO || method == SEPARABLE) && k->isSeparable()) {
    if (DroskEnv::optimization()) {
      // Decided at compile time, so the integer kernels are not instantiated for float.
      if constexpr (std::numeric_limits<T>::is_integer) {
        if (DroskEnv::integerKernel()) {
          if (DroskEnv::isIntelMmx() && (bands == 3 || bands == 4) && kernelWidth % 2 == 1 && kernelHeight % 2 == 1) {
            DroskSmartPtr<ImaConvolutionSeparableOp> mmx;
            if constexpr (std::is_same_v<T, unsigned char>)
              mmx = DroskSmartPtr<ImaConvolutionSeparableOp>(
                  new ImaConvolutionSeparableOpU8p3Mmx(image, k, enlarge, copyEdges, convolve, clip, low, high));
            else
              mmx = DroskSmartPtr<ImaConvolutionSeparableOp>(
                  new ImaConvolutionSeparableOpI16p3Mmx(image, k, enlarge, copyEdges, convolve, clip, low, high));
            // Unusable tables drop this kernel and the fixed-point one below is tried; if that
            // fails as well, the floating-point kernels take over. Returning a new pointer made
            // from get() relies on the reference count being kept in the object.
            if (!mmx->hasUnusableTables()) return DroskSmartPtr<ImaImageOp>(mmx.get());
          }
          DroskSmartPtr<ImaConvolutionSeparableOp> fixed(
              bands == 3
                  ? static_cast<ImaConvolutionSeparableOp *>(
                        new ImaConvolutionSeparableOpT_int3<T>(image, k, enlarge, copyEdges, convolve, clip, low, high))
                  : new ImaConvolutionSeparableOpT_int<T>(image, k, enlarge, copyEdges, convolve, clip, low, high));
          if (!fixed->hasUnusableTables()) return DroskSmartPtr<ImaImageOp>(fixed.get());
        }
      }
      if (bands == 3)
        return made(
            new ImaConvolutionSeparableOpTT_fp3<T, float>(image, k, enlarge, copyEdges, convolve, clip, low, high));
    }
    return made(new ImaConvolutionSeparableOpTT_fp<T, float>(image, k, enlarge, copyEdges, convolve, clip, low, high));
  }
  if ((method == AUTO || method == G3X3) && kernelWidth == 3 && kernelHeight == 3)
    return made(new ImaConvolution3x3OpT<T>(image, k, enlarge, copyEdges, convolve, clip, low, high));
  // A 5 x 5 kernel gives a limit of 8.5, so 8 non-zero coefficients choose the sparse kernel and 9
  // the general one. Separable and 3 x 3 kernels have already returned under AUTO.
  if (method == AUTO && nonZeroCount <= 0.34 * kernelWidth * kernelHeight)
    return made(new ImaConvolutionSparseOpTT<T, T>(image, k, enlarge, copyEdges, convolve, clip, low, high));
  return made(new ImaConvolutionOpT<T>(image, k, enlarge, copyEdges, convolve, clip, low, high));
}

// The template's body is visible only here, so each sample type a derived class uses needs a line
// like these to link.
template DroskSmartPtr<ImaImageOp> ImaConvolutionOperationBase::chooseKernel<unsigned char>(Ima2DImage *,
                                                                                            const ClampRange &);
template DroskSmartPtr<ImaImageOp> ImaConvolutionOperationBase::chooseKernel<short>(Ima2DImage *, const ClampRange &);
template DroskSmartPtr<ImaImageOp> ImaConvolutionOperationBase::chooseKernel<float>(Ima2DImage *, const ClampRange &);
