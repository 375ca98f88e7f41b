/*
 * Works out the geometry of an operation that adds a border around an image; the amounts come from
 * growth, wholePixelGrowth and leftAndTop. Setup checks the style and the amounts and then
 * publishes the enlarged coordinate space. For a given output size, bordersFor and
 * backwardTransformRegion go the other way: they take the growth off to find the input size and
 * let leftAndTop split the difference. Amounts in pixels are the same count at each resolution,
 * while amounts in other units are converted at the resolution in use.
 */
#include "ImaBorderOperation.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaUnits.h"
#include "ImaXyCoordSpace.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

namespace ima_border_operation {

const char *const kImaBorderOperationFile = "ImaPadOperation";

// One axis of the region mapping: the output range [first, last] moved by
// the border, widened to what the style reads, and clipped to the input's
// n samples (first > last stays: nothing is read).
void mapAxis(ImaPadOp::Pad style, std::int32_t border, std::int32_t n, std::int32_t &first, std::int32_t &last) {
  // Moves the range into input coordinates: output sample number border is input sample 0, so
  // border samples become negative or reach n and beyond.
  first -= border;
  last -= border;
  // A side of one sample is extended by the kernel, never mirrored.
  if (style == ImaPadOp::MIRROR && n < 2) style = ImaPadOp::EXTEND;
  // With n = 10 and a border of 3, output [0, 1] becomes [-3, -2]. EXTEND needs sample 0 only,
  // MIRROR needs up to sample 3, the reflection of -3, and WRAP takes all ten. Other styles leave
  // [0, -2], which is empty.
  if (first < 0) {
    if (style == ImaPadOp::EXTEND) last = std::max(last, 0);
    if (style == ImaPadOp::MIRROR) last = std::max(last, -first);
    if (style == ImaPadOp::WRAP) last = n - 1;
    first = 0;
  }
  // The same at the far end: for n = 10 and the range [10, 11], EXTEND reads [9, 9], MIRROR reads
  // from 2 * 10 - 11 - 2 = 7, the reflection of 11 about sample 9, and WRAP reads everything.
  // Other styles leave [10, 9], which is empty.
  if (last >= n) {
    if (style == ImaPadOp::EXTEND) first = std::min(first, n - 1);
    if (style == ImaPadOp::MIRROR) first = std::min(first, 2 * n - last - 2);
    if (style == ImaPadOp::WRAP) first = 0;
    last = n - 1;
  }
  // A mirror border wider than 2n - 2 reaches past the far side: the kernel
  // reads it periodically, so the whole input is what it needs.
  first = std::max(first, 0);
  last = std::min(last, n - 1);
}

}  // namespace ima_border_operation

using ima_border_operation::kImaBorderOperationFile;

ImaBorderOperation::ImaBorderOperation(const DroskSmartPtr<ImaTransform> &input) : ImaOperation("in", "out") {
  if (!input.isNull()) connect(0, input, 0);
}

// The style attribute is looked up again in this object; the pointer held by the other operation
// belongs to that one's attribute.
ImaBorderOperation::ImaBorderOperation(const ImaBorderOperation &other)
    : DroskRefCount<DroskMutex>(),
      ImaTransform(other),
      ImaOperation(other),
      style(findSimpleAttribute<ImaPadOp::Pad>(this, "style")) {}

ImaBorderOperation::~ImaBorderOperation() = default;

void ImaBorderOperation::declareStyle(ImaPadOp::Pad initial) {
  style = declareAttribute<ImaPadOp::Pad>("style", initial, this);
}

bool ImaBorderOperation::amountsInPixels() const { return amountUnit() == IMA_UNIT_PIXEL; }

// Returns the input's space enlarged by the border. Amounts in a unit other than pixels are added
// to the dimensions; amounts in pixels depend on which resolutions the space offers.
ConstDroskSmartPtr<ImaXyCoordSpace> ImaBorderOperation::grownSpace(const ImaXyCoordSpace &space) {
  const ImaValue &x = space.xDimension().getWidth(), &y = space.yDimension().getWidth();
  ImaValue gx, gy;
  growth(gx, gy);
  if (!amountsInPixels())
    return space.newSpaceWithSize(x + space.convertHorizontalSpan(gx, x.getUnit()),
                                  y + space.convertVerticalSpan(gy, y.getUnit()), false);
  // With any resolution allowed, a growth in pixels has no fixed size in the space's own units, so
  // the dimensions are kept. Unless it is a pixel space, its resolutions are replaced by a single
  // default one.
  if (space.supportsArbitraryResolution()) {
    DroskSmartPtr<ImaXyCoordSpace> same(space.cloneXy());
    if (!same->isPixelSpace()) {
      same->clearResolutions();
      same->addResolution(ImaXyCoordSpace::Resolution{});
    }
    return same;
  }
  std::uint32_t maxWidth = 0, maxHeight = 0;
  space.getMaxResolution(maxWidth, maxHeight);
  std::int32_t pixelsX = 0, pixelsY = 0;
  wholePixelGrowth(pixelsX, pixelsY);
  // In a pixel space the size is the pixel count, so the growth is simply added: 100 by 80 with a
  // growth of 4 and 6 gives 104 by 86.
  if (space.isPixelSpace())
    return ConstDroskSmartPtr<ImaXyCoordSpace>(
        new ImaXyCoordSpace(static_cast<std::uint32_t>(static_cast<std::int64_t>(maxWidth) + pixelsX),
                            static_cast<std::uint32_t>(static_cast<std::int64_t>(maxHeight) + pixelsY)));
  DroskSmartPtr<ImaXyCoordSpace> atLargest(space.cloneXy());
  // Turning pixels into a length needs a selected resolution. The largest is chosen, on a clone
  // because the space passed in is const.
  atLargest->selectResolutionByPixels(maxWidth, maxHeight);
  DroskSmartPtr<ImaXyCoordSpace> grown(
      space
          .newSpaceWithoutResolutions(x + atLargest->convertHorizontalSpan(gx, x.getUnit()),
                                      y + atLargest->convertVerticalSpan(gy, y.getUnit()))
          ->cloneXy());
  // Each resolution gains the same number of pixels: with a growth of 10, widths of 100 and 50
  // become 110 and 60.
  for (std::uint32_t i = 0; i < space.numResolutions(); ++i) {
    std::uint32_t w = 0, h = 0;
    space.getResolutionPixels(i, w, h);
    grown->addResolution(static_cast<std::uint32_t>(static_cast<std::int64_t>(w) + pixelsX),
                         static_cast<std::uint32_t>(static_cast<std::int64_t>(h) + pixelsY));
  }
  return grown;
}

// Each failed check sets the status and returns, so the output's coordinate space is set only for
// a known style and amounts that are not negative.
void ImaBorderOperation::setupTransform() {
  ImaOperation::setupTransform();
  if (!hasGoodStatus()) return;
  const ImaPadOp::Pad s = getStyle();
  if (!ImaPadOp::isPaddingStyle(s)) {
    setStatus(ImaError(13, "Unknown or unsupported padding style option (" + ImaPadOp::styleWord(s) + ")",
                       kImaBorderOperationFile, __LINE__));
    return;
  }
  const ConstDroskSmartPtr<ImaXyCoordSpace> space = getPrimaryImageInput()->getCoordSpace();
  if (const ImaValue *negative = firstNegativeAmount()) {
    std::ostringstream text;
    text << *negative;
    setStatus(ImaError(129, "Negative pad amounts are not allowed: " + text.str(), kImaBorderOperationFile, __LINE__));
    return;
  }
  getPrimaryImageOutput()->setCoordSpace(grownSpace(*space));
}

ImaBorderOperation::Borders ImaBorderOperation::bordersFor(const ImaTileId &id) {
  Borders borders;
  if (amountsInPixels()) {
    std::int32_t pixelsX = 0, pixelsY = 0;
    wholePixelGrowth(pixelsX, pixelsY);
    // The growth is the same at each resolution, so taking it off the requested output size gives
    // the input size to look for.
    const ImaTileId reduced(id.column, id.row, id.width - pixelsX, id.height - pixelsY);
    borders.input = getPrimaryImageInput()->getCoordSpace()->supportsArbitraryResolution()
                        ? getMatchingResolutionInput(reduced, 0, 0)
                        : getMatchingPixelInput(reduced, 0, 0);
  } else {
    borders.input = getMatchingResolutionInput(id, 0, 0);
  }
  if (borders.input == nullptr) throw ImaError(600, "Mismatched resolutions", kImaBorderOperationFile, __LINE__);
  const std::int32_t w = borders.input->imageRect().width, h = borders.input->imageRect().height;
  leftAndTop(id.width, id.height, w, h, borders.left, borders.top);
  // Right and bottom take what is left over, so that left + input + right equals the output width
  // exactly: 110 wide with an input of 100 and a left border of 4 leaves 6.
  borders.right = id.width - w - borders.left;
  borders.bottom = id.height - h - borders.top;
  return borders;
}

// Maps an output region to the part of the input it needs. The input's size is found first from
// the region's selected resolution, because the reflection and wrap limits depend on it.
DroskSmartPtr<ImaXyRegion> ImaBorderOperation::backwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                                       std::int32_t, std::int32_t inputIndex) {
  if (region.isNull()) throw ImaError(4, "NULL region passed to a region mapping", kImaBorderOperationFile, __LINE__);
  ImaImageInputCP *input = getPrimaryImageInput();
  if (inputIndex > 0 || input == nullptr)
    throw ImaError(54, "Cannot backward transform region for non-image cp", kImaBorderOperationFile, __LINE__);
  const ImaXyCoordSpace::Resolution &selected = region->getXyCoordSpace()->getSelectedResolution();
  const auto tw = static_cast<std::int32_t>(selected.x.samples), th = static_cast<std::int32_t>(selected.y.samples);
  std::int32_t pixelsX = 0, pixelsY = 0;
  if (amountsInPixels()) {
    wholePixelGrowth(pixelsX, pixelsY);
  } else {
    ImaValue gx, gy;
    growth(gx, gy);
    const ConstDroskSmartPtr<ImaXyCoordSpace> outSpace = region->getXyCoordSpace();
    // The length is converted at the output's selected resolution and rounded to the nearest
    // pixel: a quarter inch at 150 pixels per inch is 37.5 and becomes 38.
    pixelsX = static_cast<std::int32_t>(std::lround(outSpace->convertHorizontalSpan(gx, IMA_UNIT_PIXEL).getNumber()));
    pixelsY = static_cast<std::int32_t>(std::lround(outSpace->convertVerticalSpan(gy, IMA_UNIT_PIXEL).getNumber()));
  }
  const std::int32_t w = tw - pixelsX, h = th - pixelsY;
  // The remaining size must be positive and one that the input supports exactly; no nearby
  // resolution is substituted.
  if (w <= 0 || h <= 0 ||
      !input->getCoordSpace()->isResolutionSupported(static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)))
    throw ImaError(600, "Mismatched resolutions", kImaBorderOperationFile, __LINE__);
  std::int32_t left = 0, top = 0;
  leftAndTop(tw, th, w, h, left, top);
  const ImaRect out = region->getPixelRect();
  std::int32_t x0 = out.x, x1 = out.right(), y0 = out.y, y1 = out.bottom();
  ima_border_operation::mapAxis(getStyle(), left, w, x0, x1);
  ima_border_operation::mapAxis(getStyle(), top, h, y0, y1);
  // The ranges include both ends, hence the + 1. A region lying wholly in a border that reads no
  // input gives a width or height of 0 or less.
  return mapRegionToInput(region, input, w, h, ImaRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1));
}
