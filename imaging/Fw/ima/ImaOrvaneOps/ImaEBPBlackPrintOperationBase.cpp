/*
 * Holds what the black print operation needs around its kernel: the attributes and their checks,
 * an internal pad operation and the requests for input data. Set-up discards the old pad
 * operation, checks the attributes and connects a new one; a mutex guards that pointer, because
 * render threads may ask for it too. For each output tile, prepareInputsForItem asks the pad
 * operation for the tile and its border. An atomic flag, set by preRender, makes one item per
 * render also request the whole input.
 */
#include "ImaEBPBlackPrintOperationBase.h"

#include "DroskMutexLock.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaImageStreamData.h"
#include "ImaPadOperationT.h"
#include "ImaSmartRenderedItemVector.h"
#include "ImaTile.h"
#include "ImaUnits.h"
#include "ImaXySimpleRegion.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"
#include "imaConnectAcrossAggregates.h"
#include "imaEBPFrame.h"
#include "imaKernelInputRegion.h"

namespace ima_ebp_black_print_operation_base {

const char *const kImaEBPBlackPrintOperationBaseFile = "ImaEBPBlackPrintOperation";

// The null source leaves the pad operation unconnected; connectedPad attaches it later. The fill
// value is converted to the sample type here.
template <class T>
DroskSmartPtr<ImaOperation> padOf(ImaPadOp::Pad style, double value) {
  return DroskSmartPtr<ImaOperation>(new ImaPadOperationT<T>(DroskSmartPtr<ImaTransform>(),
                                                             ImaValue(1.0, IMA_UNIT_PIXEL), style,
                                                             imaEBPPadFill<T>(value)));
}

}  // namespace ima_ebp_black_print_operation_base

using ima_ebp_black_print_operation_base::kImaEBPBlackPrintOperationBaseFile;

ImaEBPBlackPrintOperationBase::ImaEBPBlackPrintOperationBase(
    const DroskSmartPtr<ImaTransform> &source, double lumaThreshold, double lumaThresholdRomm12,
    double chromaThreshold, double chromaThresholdRomm12, std::int32_t lumaThresholdMax,
    std::int32_t lumaThresholdMaxRomm12, std::int32_t chromaThresholdMax, std::int32_t chromaThresholdMaxRomm12,
    double ratio, double ratioRomm12, ImaPadOp::Pad pad, double padValue)
    : ImaOperation("in", "out") {
  // These names are looked up again as plain strings in checkAttributes, makePad and the kernel's
  // creation, so a renamed attribute must be changed there as well.
  declareAttribute<double>("lumaThreshold", lumaThreshold, this);
  declareAttribute<double>("lumaThresholdRomm12", lumaThresholdRomm12, this);
  declareAttribute<double>("chromaThreshold", chromaThreshold, this);
  declareAttribute<double>("chromaThresholdRomm12", chromaThresholdRomm12, this);
  declareAttribute<std::int32_t>("lumaThresholdMax", lumaThresholdMax, this);
  declareAttribute<std::int32_t>("lumaThresholdMaxRomm12", lumaThresholdMaxRomm12, this);
  declareAttribute<std::int32_t>("chromaThresholdMax", chromaThresholdMax, this);
  declareAttribute<std::int32_t>("chromaThresholdMaxRomm12", chromaThresholdMaxRomm12, this);
  declareAttribute<double>("ratio", ratio, this);
  declareAttribute<double>("ratioRomm12", ratioRomm12, this);
  declareAttribute<ImaPadOp::Pad>("pad", pad, this);
  declareAttribute<double>("padValue", padValue, this);
  // Connected last, once the attributes are declared. A null source leaves "in" open.
  if (!source.isNull()) connect(0, source, 0);
}

// DroskRefCount and ImaTransform are virtual bases, so the constructor of the most derived class
// initialises them; the reference count starts afresh instead of being copied. The mutex is not
// copied either, and the atomic flag has to be loaded explicitly.
ImaEBPBlackPrintOperationBase::ImaEBPBlackPrintOperationBase(const ImaEBPBlackPrintOperationBase &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other), wholeInput(other.wholeInput.load()) {
  // The other operation's lock is held because another thread could be replacing its pad operation
  // during the copy. Locking changes the mutex, hence the const_cast.
  const DroskMutexLock hold(&const_cast<ImaEBPBlackPrintOperationBase &>(other).padLock);
  padTransform = other.padTransform;
}

ImaEBPBlackPrintOperationBase::~ImaEBPBlackPrintOperationBase() = default;

std::string ImaEBPBlackPrintOperationBase::checkParameters(std::int32_t maxValue, double lumaThreshold,
                                                           double chromaThreshold, std::int32_t lumaThresholdMax,
                                                           std::int32_t chromaThresholdMax, double ratio,
                                                           ImaPadOp::Pad, double) {
  // Tested first, because the bounds of both caps depend on it.
  if (maxValue != 255 && maxValue != 4095) return "maxValue must be 255 or 4095";
  // The negated comparison also rejects NaN, which x <= 0 would let through. The same form is used
  // for the next two values.
  if (!(lumaThreshold > 0)) return "Invalid value for lumaThreshold - must be positive";
  if (!(chromaThreshold > 0)) return "Invalid value for chromaThreshold - must be positive";
  // There is no upper bound. A ratio above 1 merely keeps the weight from reaching its full value:
  // with ratio 2 and limit 50, a value of 0 gets 2048 instead of 4096.
  if (!(ratio > 0)) return "Invalid value for ratio - must be positive";
  if (lumaThresholdMax < 1 || lumaThresholdMax > maxValue)
    return "Invalid value for lumaThresholdMax - must be between 1 and " + std::to_string(maxValue);
  if (chromaThresholdMax < 1 || chromaThresholdMax > maxValue)
    return "Invalid value for chromaThresholdMax - must be between 1 and " + std::to_string(maxValue);
  return "";
}

std::string ImaEBPBlackPrintOperationBase::checkAttributes(std::int32_t maxValue) const {
  const bool plain = maxValue == 255;
  return checkParameters(maxValue, getAttributeValue<double>(this, plain ? "lumaThreshold" : "lumaThresholdRomm12"),
                         getAttributeValue<double>(this, plain ? "chromaThreshold" : "chromaThresholdRomm12"),
                         getAttributeValue<std::int32_t>(this, plain ? "lumaThresholdMax" : "lumaThresholdMaxRomm12"),
                         getAttributeValue<std::int32_t>(this, plain ? "chromaThresholdMax" : "chromaThresholdMaxRomm12"),
                         getAttributeValue<double>(this, plain ? "ratio" : "ratioRomm12"),
                         getAttributeValue<ImaPadOp::Pad>(this, "pad"), getAttributeValue<double>(this, "padValue"));
}

// The clipped form works in input coordinates. In a 100 x 80 image the tile (64, 64, 36, 16) gives
// (63, 63, 37, 17): one pixel more to the left and above, none beyond the right and lower edges.
// The unclipped form keeps the origin, since the padded image is itself shifted by one pixel.
ImaRect ImaEBPBlackPrintOperationBase::neighbourhoodRect(std::int32_t imageWidth, std::int32_t imageHeight,
                                                         ImaPadOp::Pad, double, std::int32_t x, std::int32_t y,
                                                         std::int32_t w, std::int32_t h, bool unclipped) {
  if (unclipped) return ImaRect(x, y, w + 2, h + 2);
  const std::int32_t x0 = std::max(x - 1, 0), y0 = std::max(y - 1, 0);
  const std::int32_t x1 = std::min(x + w + 1, imageWidth), y1 = std::min(y + h + 1, imageHeight);
  // A tile wholly outside the image would give a negative extent; it becomes an empty rectangle
  // instead.
  return ImaRect(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
}

// Reads the attributes at the time of the call, so later changes to "pad" or "padValue" reach the
// pad operation only when a new one is made. An unsupported sample type gives a null pointer,
// which connectedPad turns into an error.
DroskSmartPtr<ImaOperation> ImaEBPBlackPrintOperationBase::makePad() const {
  using ima_ebp_black_print_operation_base::padOf;
  const ImaPadOp::Pad style = getAttributeValue<ImaPadOp::Pad>(this, "pad");
  const double value = getAttributeValue<double>(this, "padValue");
  switch (getPrimaryImageInput()->commonPrecision().code()) {
    case ImaDataType::UnsignedChar: return padOf<unsigned char>(style, value);
    case ImaDataType::Short: return padOf<short>(style, value);
    case ImaDataType::UnsignedShort: return padOf<unsigned short>(style, value);
    default: return DroskSmartPtr<ImaOperation>();
  }
}

// Creates the pad operation on first need and returns the same one until set-up drops it. The lock
// covers the test, the creation and the copying of the result, so concurrent callers cannot make
// two.
DroskSmartPtr<ImaOperation> ImaEBPBlackPrintOperationBase::connectedPad() {
  const DroskMutexLock hold(&padLock);
  if (padTransform.isNull()) {
    DroskSmartPtr<ImaOperation> pad = makePad();
    ImaOutputConnectionPoint *feeding = getPrimaryInput()->getConnectedOutput(true);
    if (pad.isNull() || feeding == nullptr)
      throw ImaError(3, "The black print's input is not connected to 8- or 16-bit data",
                     kImaEBPBlackPrintOperationBaseFile, __LINE__);
    imaConnectAcrossAggregates(*pad, feeding);
    // Stored only once connected. If an earlier step throws, the member stays null and the next
    // call starts over.
    padTransform = pad;
  }
  return padTransform;
}

DroskSmartPtr<ImaOperation> ImaEBPBlackPrintOperationBase::padOperation() {
  const DroskSmartPtr<ImaOperation> pad = connectedPad();
  // The status is examined after connectedPad has released the lock, through the local pointer,
  // which keeps the operation alive even if a set-up drops the member meanwhile.
  if (!pad->getPrimaryOutput()->isStatusGood()) {
    DroskError status;
    pad->getStatusError(status);
    throw status;
  }
  return pad;
}

void ImaEBPBlackPrintOperationBase::setupTransform() {
  ImaOperation::setupTransform();
  if (!hasGoodStatus()) return;
  {
    // The old pad operation may have been made for another sample type, style or source. The inner
    // block releases the lock before connectedPad below takes it again.
    const DroskMutexLock hold(&padLock);
    padTransform = DroskSmartPtr<ImaOperation>();
  }
  // The callback receives the code range found for the input, which decides the attribute set to
  // check. When this fails no pad operation is made.
  if (!imaEBPSetUp(*this, [this](std::int32_t maxValue) { return checkAttributes(maxValue); }, false)) return;
  // Made here, by whichever thread sets the operation up, rather than by
  // render threads asking for kernels.
  connectedPad();
}

// The window is 3 x 3 with its centre at (1, 1), the same reach as the kernel's smoothing;
// widening the kernel means changing this and the pad width too.
DroskSmartPtr<ImaXyRegion> ImaEBPBlackPrintOperationBase::backwardTransformRegion(
    const DroskSmartPtr<ImaXyRegion> &region, std::int32_t, std::int32_t inputIndex) {
  return imaKernelInputRegion(*this, region, inputIndex, ImaKernelWindow(3, 3, 1, 1, false));
}

void ImaEBPBlackPrintOperationBase::prepareInputsForItem(const DroskSmartPtr<ImaRenderedItem> &item,
                                                         ImaSmartRenderedItemVector &dependencies) {
  ensureSetUp();
  auto *tile = dynamic_cast<ImaTile *>(item.get());
  if (tile == nullptr)
    throw ImaError(122, "The rendered item for an output image was not a tile", kImaEBPBlackPrintOperationBaseFile,
                   __LINE__);
  const DroskSmartPtr<ImaOperation> pad = padOperation();
  ImaImageOutputCP *padOutput = pad->getPrimaryImageOutput();
  const DroskSmartPtr<ImaXyRegion> wanted(new ImaXySimpleRegion(padOutput->getCoordSpace()));
  // The region is measured in pixels of the padded image, two more than the output in each
  // direction. This must match the widened tile id used when the kernel is made, or the prepared
  // data would not be the data it reads.
  wanted->toPixels(static_cast<std::uint32_t>(tile->id.width + 2), static_cast<std::uint32_t>(tile->id.height + 2));
  const ImaRect r = tile->getRect();
  // In the unclipped form only the tile's own rectangle counts; the image size, pad style and fill
  // value have no effect.
  wanted->setPixelRect(neighbourhoodRect(tile->id.width, tile->id.height, ImaPadOp::EXTEND, 0, r.x, r.y, r.width,
                                         r.height, true));
  padOutput->getImageStreamData("generateDependencies")->generateDependencies(wanted, dependencies);
  // The kernel's limits come from the mean of the whole input.
  if (wholeInput.exchange(false)) {
    // The exchange reads and clears the flag in one step, so when several threads prepare items at
    // once just one of them requests the whole input.
    auto *upstream = getPrimaryInput()->getConnectedImageOutput(true);
    if (upstream == nullptr) return;
    const DroskSmartPtr<ImaXyRegion> all(new ImaXySimpleRegion(getPrimaryImageOutput()->getCoordSpace()));
    all->toPixels(static_cast<std::uint32_t>(tile->id.width), static_cast<std::uint32_t>(tile->id.height));
    all->setPixelRect(ImaRect(1, 1, tile->id.width, tile->id.height));
    upstream->getImageStreamData("generateDependencies")
        ->generateDependencies(backwardTransformRegion(all, 0, 0), dependencies);
  }
}

void ImaEBPBlackPrintOperationBase::preRender(const DroskSmartPtr<ImaRenderContext> &context) {
  // Set before the base class runs, so that items prepared from then on find the request pending
  // for this render.
  wholeInput.store(true);
  ImaOperation::preRender(context);
}
