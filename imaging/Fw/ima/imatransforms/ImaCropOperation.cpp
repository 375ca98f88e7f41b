/*
 * Turns the crop attributes into a box at set-up, and that box into a pixel rectangle for an input
 * size whenever one is asked for. setupTransform stores the box in cropBox, has outputSize check
 * it against the image and then publishes the output space; computeCropRect and computeCropOrigin
 * throw until a box is stored. Output resolutions and tile reads share the arithmetic of
 * cropEdges, which lets a tile size be traced back to an input size. determineOp and
 * backwardTransformRegion both choose the input with selectInputImage and take the rectangle from
 * cropRectFor, so pixels and regions stay aligned.
 */
#include "ImaCropOperation.h"

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "ImaCropOp.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaUnits.h"
#include "declareAttribute.h"
#include "imaWriteAttributeBlock.h"

namespace ima_crop_operation {

const char *const kImaCropOperationFile = "ImaCropOperation";

DroskSmartPtr<ImaTransform> makeCrop() { return DroskSmartPtr<ImaTransform>(new ImaCropOperation()); }

const ImaTransformFactoryEntry ImaCropOperationRegistryEntry("ImaCropOperation", "Crop", 2, 6, makeCrop);

constexpr double kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr double kInt32Max = std::numeric_limits<std::int32_t>::max();

// A real coordinate truncated to a pixel index, held in the 32-bit range
// (a huge or undefined value must not overflow the conversion).
std::int64_t truncated(double v) {
  // Range is tested while the value is still a double, because converting one that does not fit
  // the integer type is undefined behaviour. NaN needs its own test, as both comparisons below are
  // false for it. 1e12 gives 2147483647 and -3.7 gives -3.
  if (std::isnan(v)) return 0;
  if (v <= kInt32Min) return static_cast<std::int64_t>(kInt32Min);
  if (v >= kInt32Max) return static_cast<std::int64_t>(kInt32Max);
  return static_cast<std::int64_t>(v);
}

// Nearest pixel index with exact halves going down (2.5 gives 2): the
// small excess keeps a product that lands a hair above the half from
// rounding up.
std::int64_t rounded(double v) { return truncated(std::ceil(v - 0.5000000001)); }

std::int32_t clampedToInt32(std::int64_t v) {
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(v);
}

// The unclamped edges of the crop rectangle on an input resolution.
struct Edges {
  // 64 bits wide so that an origin plus a size, each already held in the 32-bit range, cannot
  // overflow. x1 and y1 are exclusive: the width is x1 - x0.
  std::int64_t x0, y0, x1, y1;
};

// The message of a rectangle that leaves the image.
std::string outsideMessage(const ImaXyBox &box, std::int32_t unit, const ImaValue &imageW, const ImaValue &imageH) {
  std::ostringstream text;
  text << "Crop rectangle extends outside the image: Rectangle has x = " << box.x().number
       << ", y = " << box.y().number << ", w = " << box.width().number << ", h = " << box.height().number << " "
       << unitName(unit) << "; Image size is " << imageW << " wide, " << imageH << " high";
  return text.str();
}

// The edges by the box's unit on an input resolution of W by H pixels.
Edges cropEdges(const ImaXyBox &box, const ImaXyCoordSpace *input, std::int32_t W, std::int32_t H) {
  const double x = box.x().number, y = box.y().number, w = box.width().number, h = box.height().number;
  // The unit of x is applied to all four numbers, so a box must not mix units. In the scaled units
  // the two edges are rounded rather than the origin and the size, so boxes that share an edge
  // meet on the same pixel.
  switch (box.x().unit) {
    case IMA_UNIT_PIXEL: {
      // A pixel box does not scale with W and H. Origin and size are truncated separately: x = 1.6
      // and w = 2.6 give x0 = 1 and x1 = 3, a width of 2, where truncating the sum 4.2 would give
      // a width of 3.
      const std::int64_t x0 = truncated(x), y0 = truncated(y);
      return Edges{x0, y0, truncated(w) + x0, truncated(h) + y0};
    }
    case IMA_UNIT_WIDTH_RELATIVE:
      // Both axes scale by the width. With W = 200, y = 0.1 and h = 0.3 the edges are y0 = 20 and
      // y1 = 80, whatever H is.
      return Edges{rounded(W * x), rounded(W * y), rounded((x + w) * W), rounded((y + h) * W)};
    case IMA_UNIT_HEIGHT_RELATIVE:
      return Edges{rounded(H * x), rounded(H * y), rounded((x + w) * H), rounded((y + h) * H)};
    case IMA_UNIT_NORMALIZED:
      // x = 0.25 and w = 0.5 on W = 101 put the edges at 25.25 and 75.75, which round to 25 and
      // 76, a width of 51.
      return Edges{rounded(W * x), rounded(H * y), rounded((x + w) * W), rounded((y + h) * H)};
    default: {
      if (input == nullptr)
        throw ImaError(3, "A crop box in real-world units needs the input's coordinate space", kImaCropOperationFile,
                       __LINE__);
      // Lengths are converted to the unit of the image's extent, divided by that extent and scaled
      // to pixels. With an extent of 10 and W = 1000, a position of 2.5 in the same unit lands on
      // pixel 250.
      const std::int32_t u = box.x().unit;
      const ImaValue &extX = input->xDimension().getWidth(), &extY = input->yDimension().getWidth();
      const double x0 = ImaValue(ImaValue(x, u), extX.unit).number, x1 = ImaValue(ImaValue(x + w, u), extX.unit).number;
      const double y0 = ImaValue(ImaValue(y, u), extY.unit).number, y1 = ImaValue(ImaValue(y + h, u), extY.unit).number;
      return Edges{rounded((1 / extX.number) * W * x0), rounded((1 / extY.number) * H * y0),
                   rounded((1 / extX.number) * W * x1), rounded((1 / extY.number) * H * y1)};
    }
  }
}

std::string printed(const ConstDroskSmartPtr<ImaXyCoordSpace> &space) {
  if (space.isNull()) return "NULL";
  std::ostringstream text;
  space->print(text);
  return text.str();
}

}  // namespace ima_crop_operation

using ima_crop_operation::kImaCropOperationFile;

ImaCropOperation::ImaCropOperation(const DroskSmartPtr<ImaTransform> &input) : ImaOperation("in", "out") {
  // The defaults describe the whole image: normalised units, origin 0, 0 and size 1 by 1.
  // bindAttributes finds attributes by name, so it has to follow the declarations.
  declareAttribute<std::uint32_t>("unit", IMA_UNIT_NORMALIZED, this);
  declareAttribute<double>("xpos", 0.0, this);
  declareAttribute<double>("ypos", 0.0, this);
  declareAttribute<double>("width", 1.0, this);
  declareAttribute<double>("height", 1.0, this);
  declareAttribute<bool>("autoCrop", false, this);
  declareAttribute<ImaAutoCropFunction>("autoCropFcn", nullptr, this);
  declareAttribute<bool>("preserveDPU", false, this);
  bindAttributes();
  if (!input.isNull()) connect(0, input, 0);
}

ImaCropOperation::ImaCropOperation(const ImaCropOperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other) {
  // The attribute pointers are looked up again so that they refer to this object's attributes and
  // not to those of the other. The reference count base is default-built, so the copy starts a
  // count of its own.
  bindAttributes();
}

ImaCropOperation::~ImaCropOperation() = default;

void ImaCropOperation::bindAttributes() {
  const auto bind = [this](auto *&handle, const char *name) {
    // The cast yields null when the name is absent or was declared with another value type. The
    // other methods dereference these pointers directly, so each name and type must match its
    // declareAttribute call.
    handle = dynamic_cast<std::remove_reference_t<decltype(handle)>>(findAttribute(name).get());
  };
  bind(unit, "unit");
  bind(xpos, "xpos");
  bind(ypos, "ypos");
  bind(width, "width");
  bind(height, "height");
  bind(autoCrop, "autoCrop");
  bind(autoCropFcn, "autoCropFcn");
  bind(preserveDPU, "preserveDPU");
}

DroskSmartPtr<ImaTransform> ImaCropOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaCropOperation(*this));
}

ConstDroskSmartPtr<ImaXyBox> ImaCropOperation::centerCrop(const ConstDroskSmartPtr<ImaXyBox> &image,
                                                          const ConstDroskSmartPtr<ImaXyBox> &requested,
                                                          const ConstDroskSmartPtr<ImaXyCoordSpace> &space) {
  if (image.isNull() || requested.isNull() || space.isNull())
    throw ImaError(4, "NULL argument passed to ImaCropOperation::centerCrop", kImaCropOperationFile, __LINE__);
  const ImaValue &imageW = image->width(), &imageH = image->height();
  // The size is converted to the image's unit and the resulting box carries that unit, which can
  // differ from the "unit" attribute. The requested position is not used. An image 100 wide with a
  // request of 40 gives an origin of (100 - 40) * 0.5 = 30; a request of 120 gives origin 0 and
  // keeps its width of 120, which outputSize then refuses.
  const ImaValue cw =
      space->convertHorizontalSpan(requested->width(), imageW.unit, imageW.unit == IMA_UNIT_PIXEL);
  const ImaValue ch = space->convertVerticalSpan(requested->height(), imageH.unit, imageH.unit == IMA_UNIT_PIXEL);
  const ImaValue x0 = cw < imageW ? ImaValue((imageW.number - cw.number) * 0.5, imageW.unit) : ImaValue(0, imageW.unit);
  const ImaValue y0 = ch < imageH ? ImaValue((imageH.number - ch.number) * 0.5, imageH.unit) : ImaValue(0, imageH.unit);
  return ConstDroskSmartPtr<ImaXyBox>(new ImaXyBox(ImaValueRange(x0, cw), ImaValueRange(y0, ch)));
}

ConstDroskSmartPtr<ImaXyBox> ImaCropOperation::makeCropBox() {
  const auto u = static_cast<std::int32_t>(unit->getValue());
  const ConstDroskSmartPtr<ImaXyBox> requested(
      new ImaXyBox(ImaValueRange(ImaValue(xpos->getValue(), u), ImaValue(width->getValue(), u)),
                   ImaValueRange(ImaValue(ypos->getValue(), u), ImaValue(height->getValue(), u))));
  // The attributes are returned as they stand; whether they fit the image is decided later, in
  // outputSize.
  if (!autoCrop->getValue()) return requested;
  ConstDroskSmartPtr<ImaXyCoordSpace> space = getPrimaryImageInput()->getCoordSpace();
  if (u == IMA_UNIT_PIXEL) {
    if (space->supportsArbitraryResolution())
      throw ImaError(3, "Cannot specify a crop rectangle in pixel coordinates when the input can support any resolution",
                     kImaCropOperationFile, __LINE__);
    // The space is resized to the largest resolution in pixels, so the image box given to the
    // function is in the same unit as the pixel request.
    std::uint32_t w = 0, h = 0;
    space->getMaxResolution(w, h);
    space = space->newSpaceWithSize(ImaValue(w, IMA_UNIT_PIXEL), ImaValue(h, IMA_UNIT_PIXEL), false);
  }
  const ConstDroskSmartPtr<ImaXyBox> image(
      new ImaXyBox(space->xDimension().getExtent(), space->yDimension().getExtent()));
  const ImaAutoCropFunction function = autoCropFcn->getValue();
  if (function == nullptr)
    throw ImaError(153, "Auto crop function pointer attribute cannot be NULL, when the auto crop boolean attribute value is TRUE",
                   kImaCropOperationFile, __LINE__);
  const ConstDroskSmartPtr<ImaXyBox> box = function(image, requested, space);
  // A caller's function may answer nothing; that must fail the set-up, not
  // the first tile.
  if (box.isNull())
    throw ImaError(153, "The auto crop function returned no crop box", kImaCropOperationFile, __LINE__);
  return box;
}

bool ImaCropOperation::outputSize(ImaValue &outW, ImaValue &outH) {
  const ImaXyBox &box = *cropBox;
  const double x = box.x().number, y = box.y().number, w = box.width().number, h = box.height().number;
  const std::int32_t u = box.width().unit;
  const ConstDroskSmartPtr<ImaXyCoordSpace> in = getPrimaryImageInput()->getCoordSpace();
  const ImaValue &imageW = in->xDimension().getWidth(), &imageH = in->yDimension().getWidth();
  // Sets the status and yields false, so setupTransform stops before it touches the output's
  // coordinate space.
  const auto fail = [this](const std::string &message) {
    setStatus(ImaError(600, message, kImaCropOperationFile, __LINE__));
    return false;
  };
  const std::string outside = ima_crop_operation::outsideMessage(box, u, imageW, imageH);
  if (x < 0 || y < 0) return fail(outside);
  switch (u) {
    case IMA_UNIT_PIXEL: {
      if (in->supportsArbitraryResolution())
        return fail("Cannot specify crop rectangle in pixel coordinates for an input with arbitrary resolution");
      // Pixel boxes are measured on the largest resolution. With a maximum of 100, x = 60 and w =
      // 40 just fit, while w = 41 is refused.
      std::uint32_t maxW = 0, maxH = 0;
      in->getMaxResolution(maxW, maxH);
      if (x + w > maxW || y + h > maxH) {
        std::ostringstream text;
        text << outside << "; Max resolution is " << maxW << ", " << maxH;
        return fail(text.str());
      }
      outW = ImaValue(w, IMA_UNIT_PIXEL);
      outH = ImaValue(h, IMA_UNIT_PIXEL);
      return true;
    }
    case IMA_UNIT_WIDTH_RELATIVE:
      // y and h are fractions of the width as well, so the bottom edge becomes a length before it
      // is compared with the height. On an image 8 wide and 4 high, y + h may reach 0.5, since 0.5
      // * 8 = 4. Both output sizes take the width's unit.
      if (x + w > 1.0 || !(ImaValue((y + h) * imageW.number, imageW.unit) <= imageH)) return fail(outside);
      outW = ImaValue(w * imageW.number, imageW.unit);
      outH = ImaValue(h * imageW.number, imageW.unit);
      return true;
    case IMA_UNIT_HEIGHT_RELATIVE:
      if (y + h > 1.0 || !(ImaValue((x + w) * imageH.number, imageH.unit) <= imageW)) return fail(outside);
      outW = ImaValue(w * imageH.number, imageH.unit);
      outH = ImaValue(h * imageH.number, imageH.unit);
      return true;
    case IMA_UNIT_NORMALIZED:
      if (x + w > 1.0 || y + h > 1.0) return fail(outside);
      outW = ImaValue(w * imageW.number, imageW.unit);
      outH = ImaValue(h * imageH.number, imageH.unit);
      return true;
    default:
      if (imageW.unit == IMA_UNIT_PIXEL)
        return fail("Cannot specify crop rectangle for a pixel-based image in real-world coordinates");
      if (!(ImaValue(x + w, u) <= imageW) || !(ImaValue(y + h, u) <= imageH)) return fail(outside);
      outW = ImaValue(w, u);
      outH = ImaValue(h, u);
      return true;
  }
}

void ImaCropOperation::rebuildResolutions(ImaXyCoordSpace &space, const ImaXyCoordSpace &input) {
  space.clearResolutions();
  for (std::uint32_t i = 0; i < input.numResolutions(); ++i) {
    const ImaResolution &rx = input.xDimension().resolution(i), &ry = input.yDimension().resolution(i);
    try {
      // An entry with neither samples nor density has no pixels to crop, so a default-built entry
      // takes its place in the list.
      if (rx.samples == 0 && rx.dotsPerUnit == 0) {
        space.addResolution(ImaXyCoordSpace::Resolution{});
        continue;
      }
      std::uint32_t w = 0, h = 0;
      input.getResolutionPixels(i, w, h);
      const ImaRect r = computeCropRect(static_cast<std::int32_t>(w), static_cast<std::int32_t>(h));
      // An input resolution on which the box keeps no pixel contributes no output resolution.
      if (r.isEmpty()) continue;
      const std::uint32_t added = space.numResolutions();
      space.addResolution(ImaXyCoordSpace::Resolution{
          ImaResolution(rx.dotsPerUnit, rx.unit, static_cast<std::uint32_t>(r.width)),
          ImaResolution(ry.dotsPerUnit, ry.unit, static_cast<std::uint32_t>(r.height))});
      // The entry is read back because its pixel size can disagree with the crop: 51 pixels cut
      // from 101 by w = 0.5 stand against an extent worth 50.5. selectInputImage searches for an
      // input whose crop equals the tile size exactly, so the crop's own numbers must win.
      std::uint32_t aw = 0, ah = 0;
      space.getResolutionPixels(added, aw, ah);
      if (aw != static_cast<std::uint32_t>(r.width) || ah != static_cast<std::uint32_t>(r.height))
        space.replaceResolution(added, static_cast<std::uint32_t>(r.width), static_cast<std::uint32_t>(r.height));
    } catch (const ImaError &error) {
      // A density the cropped extent cannot hold: the entry stays as the
      // space made it.
      if (error.getComponent() != "IMA" || error.getCode() != 405) throw;
    }
  }
}

void ImaCropOperation::setupTransform() {
  ImaOperation::setupTransform();
  if (!hasGoodStatus()) return;
  try {
    // Has to come before outputSize and computeCropRect, which both read cropBox.
    cropBox = makeCropBox();
  } catch (const DroskError &error) {
    setStatus(ImaError(153, std::string("Failure in ImaCropOperation::setupTransform: ") + error.getMessage(),
                       kImaCropOperationFile, __LINE__));
    return;
  }
  ImaValue outW, outH;
  if (!outputSize(outW, outH)) return;
  const ConstDroskSmartPtr<ImaXyCoordSpace> in = getPrimaryImageInput()->getCoordSpace();
  ConstDroskSmartPtr<ImaXyCoordSpace> space = in->newSpaceWithSize(outW, outH, true);
  // outputSize hands on a size that is not yet whole pixels, so a pixel space is made again from
  // the rectangle really cut: w = 2.6 at x = 1.6 becomes 2. If that rectangle is empty, the first
  // space stays.
  if (space->isPixelSpace()) {
    std::uint32_t maxW = 0, maxH = 0;
    in->getMaxResolution(maxW, maxH);
    const ImaRect r = computeCropRect(static_cast<std::int32_t>(maxW), static_cast<std::int32_t>(maxH));
    if (!r.isEmpty())
      space = in->newSpaceWithSize(ImaValue(r.width, IMA_UNIT_PIXEL), ImaValue(r.height, IMA_UNIT_PIXEL), false);
  } else if (!preserveDPU->getValue()) {
    // The new space is const, so the list is rebuilt on a clone. With preserveDPU set this branch
    // is skipped and the space keeps what newSpaceWithSize gave it.
    DroskSmartPtr<ImaXyCoordSpace> rebuilt(space->cloneXy());
    rebuildResolutions(*rebuilt, *in);
    space = rebuilt;
  }
  getPrimaryImageOutput()->setCoordSpace(space);
}

ImaRect ImaCropOperation::computeCropRect(std::int32_t W, std::int32_t H) {
  using ima_crop_operation::clampedToInt32;
  if (cropBox.isNull()) throw ImaError(3, "ImaCropOperation has no crop box before its set-up", kImaCropOperationFile, __LINE__);
  ima_crop_operation::Edges e = ima_crop_operation::cropEdges(*cropBox, getPrimaryImageInput()->getCoordSpace().get(), W, H);
  // Near edges are held at 0 and far edges at W and H, which cuts off what lies outside: edges 90
  // and 110 on W = 100 give a width of 10. A box that starts at or past W gives a zero or negative
  // width, so callers must be ready for that.
  if (e.x0 < 0) e.x0 = 0;
  if (e.y0 < 0) e.y0 = 0;
  if (e.x1 > W) e.x1 = W;
  if (e.y1 > H) e.y1 = H;
  return ImaRect(clampedToInt32(e.x0), clampedToInt32(e.y0), clampedToInt32(e.x1 - e.x0), clampedToInt32(e.y1 - e.y0));
}

ImaRect ImaCropOperation::computeCropOrigin(std::int32_t W, std::int32_t H, std::int32_t w, std::int32_t h) {
  using ima_crop_operation::clampedToInt32;
  if (cropBox.isNull()) throw ImaError(3, "ImaCropOperation has no crop box before its set-up", kImaCropOperationFile, __LINE__);
  const ima_crop_operation::Edges e = ima_crop_operation::cropEdges(*cropBox, getPrimaryImageInput()->getCoordSpace().get(), W, H);
  return ImaRect(clampedToInt32(e.x0 < 0 ? 0 : e.x0), clampedToInt32(e.y0 < 0 ? 0 : e.y0), w, h);
}

ImaRect ImaCropOperation::cropRectFor(std::int32_t W, std::int32_t H, std::int32_t w, std::int32_t h) {
  // With preserveDPU, selectInputImage may return an image without checking that its crop has the
  // tile's size, so the size has to be the caller's.
  return preserveDPU->getValue() ? computeCropOrigin(W, H, w, h) : computeCropRect(W, H);
}

Ima2DImage *ImaCropOperation::selectInputImage(const ImaTileId &id) {
  ImaImageInputCP *input = getPrimaryImageInput();
  const ConstDroskSmartPtr<ImaXyCoordSpace> space = input->getCoordSpace();
  const std::int32_t tw = id.width, th = id.height;
  const std::uint32_t u = unit->getValue();
  // A pixel box has a fixed size that refers to the largest resolution, so that image is returned
  // whatever size the tile asks for.
  if (u == IMA_UNIT_PIXEL) {
    if (space->supportsArbitraryResolution())
      throw ImaError(3, "Cannot specify a crop box in pixels when the input can support any resolution: transform " + label,
                     kImaCropOperationFile, __LINE__);
    std::uint32_t maxW = 0, maxH = 0;
    space->getMaxResolution(maxW, maxH);
    return input->get2DImage(static_cast<std::int32_t>(maxW), static_cast<std::int32_t>(maxH));
  }
  Ima2DImage *image = nullptr;
  if (space->supportsArbitraryResolution()) {
    image = getMatchingResolutionInput(id, 0, -1);
  } else if (preserveDPU->getValue()) {
    return getMatchingResolutionInput(id, 0, -1);
  } else {
    // An exact match is tried first, because rebuildResolutions derived the output sizes from this
    // same computeCropRect call. The first match wins; without one, getMatchingResolutionInput
    // supplies the starting size for the stepping below.
    for (std::uint32_t i = 0; i < space->numResolutions() && image == nullptr; ++i) {
      std::uint32_t w = 0, h = 0;
      space->getResolutionPixels(i, w, h);
      const ImaRect r = computeCropRect(static_cast<std::int32_t>(w), static_cast<std::int32_t>(h));
      if (r.width == tw && r.height == th)
        image = input->get2DImage(static_cast<std::int32_t>(w), static_cast<std::int32_t>(h));
    }
    if (image == nullptr) image = getMatchingResolutionInput(id, 0, -1);
  }
  if (image == nullptr) return nullptr;
  // Rounding can leave the chosen size a pixel off the tile's: step the
  // input size until the crop fits. A box whose crop does not follow the
  // size (empty, or clamped) would step for ever, so each axis moves at
  // most its own size in either direction.
  std::int32_t W = image->imageRect().width, H = image->imageRect().height;
  ImaRect r = computeCropRect(W, H);
  // In height-relative units the crop's width follows H, so stepping W would not bring it closer
  // and the H loop moves both sides. Width-relative units are the mirror case.
  if (u != IMA_UNIT_HEIGHT_RELATIVE) {
    // The limit is the largest 32-bit value where 2 * W + 1 would overflow. With x = 0, w = 0.5, W
    // = 100 and a tile 51 wide, the crop is 50 at 100 and still 50 at 101, as 50.5 goes down; at
    // 102 it is 51 and the loop ends, well under the limit of 201.
    const std::int32_t limit = W > std::numeric_limits<std::int32_t>::max() / 2 ? std::numeric_limits<std::int32_t>::max() : 2 * W + 1;
    while (r.width > tw && W > 1) r = computeCropRect(--W, H);
    while (r.width < tw && W < limit) r = computeCropRect(++W, H);
  }
  if (u != IMA_UNIT_WIDTH_RELATIVE) {
    const std::int32_t limit = H > std::numeric_limits<std::int32_t>::max() / 2 ? std::numeric_limits<std::int32_t>::max() : 2 * H + 1;
    while (r.height > th && H > 1) r = computeCropRect(W, --H);
    while (r.height < th && H < limit) r = computeCropRect(W, ++H);
  }
  // Both sides are tested again: a loop can stop at its limit without a fit, and in the relative
  // units stepping one axis changes both.
  if (r.width != tw || r.height != th) {
    std::ostringstream text;
    text << "ImaCropOperation cannot find an input resolution that produces the desired output resolution: " << tw
         << " " << th << "\ninput coordinate space = " << ima_crop_operation::printed(space);
    throw ImaError(3, text.str(), kImaCropOperationFile, __LINE__);
  }
  if (W == image->imageRect().width && H == image->imageRect().height) return image;
  return input->get2DImage(ImaTileId(id.column, id.row, W, H));
}

DroskSmartPtr<ImaImageOp> ImaCropOperation::determineOp(const ImaTileId &id, std::int32_t) {
  const DroskSmartPtr<Ima2DImage> image(selectInputImage(id));
  if (image.isNull()) return DroskSmartPtr<ImaImageOp>();
  // The rectangle is computed from the size of the image actually returned, which may be a stepped
  // size that the input's resolution list does not hold.
  const ImaRect r = cropRectFor(image->imageRect().width, image->imageRect().height, id.width, id.height);
  return DroskSmartPtr<ImaImageOp>(new ImaCropOp(image, r));
}

DroskSmartPtr<ImaXyRegion> ImaCropOperation::backwardTransformRegion(const DroskSmartPtr<ImaXyRegion> &region,
                                                                     std::int32_t, std::int32_t) {
  if (region.isNull()) throw ImaError(4, "NULL region passed to a region mapping", kImaCropOperationFile, __LINE__);
  const ImaXyCoordSpace::Resolution &selected = region->getXyCoordSpace()->getSelectedResolution();
  // The region's selected resolution stands for the tile size, so the search picks the input size
  // that determineOp would use for such a tile.
  const ImaTileId id(0, 0, static_cast<std::int32_t>(selected.x.samples), static_cast<std::int32_t>(selected.y.samples));
  const DroskSmartPtr<Ima2DImage> image(selectInputImage(id));
  if (image.isNull())
    throw ImaError(3, "ImaCropOperation found no input image for a region", kImaCropOperationFile, __LINE__);
  const std::int32_t W = image->imageRect().width, H = image->imageRect().height;
  const ImaRect wanted = region->getPixelRect();
  // Only the origin of this rectangle is used. The region is shifted and keeps its size: with a
  // crop origin of 25, a region at x = 10 maps to x = 35 in the input.
  const ImaRect r = cropRectFor(W, H, wanted.width, wanted.height);
  return mapRegionToInput(region, getPrimaryImageInput(), W, H,
                          ImaRect(wanted.x + r.x, wanted.y + r.y, wanted.width, wanted.height));
}

bool ImaCropOperation::saveAttributes(ImaSaveTransformVector &, std::ostream &stream, std::int32_t option) {
  const ImaAutoCropFunction function = autoCropFcn->getValue();
  const bool builtIn = function == &ImaCropOperation::centerCrop;
  // Tested before the block is begun, so a refusal leaves nothing from this method in the stream.
  // A null function passes in mode 0 and then writes no autoCropFcn line.
  if (option == 0 && function != nullptr && !builtIn)
    throw ImaError(23, std::string("Error attempting to write non-persistent attribute autoCropFcn of ") + className(),
                   kImaCropOperationFile, __LINE__);
  imaWriteAttributeBlock(*this, stream, "autoCropFcn", [&](std::ostream &out) {
    if (builtIn)
      out << "\tautoCropFcn = centerCrop ;\n";
    else if (option == 2)
      out << "\tautoCropFcn = " << reinterpret_cast<std::uintptr_t>(function) << " ;\n";
    else if (option != 0)
      out << "\tautoCropFcn = 0 ;\n";
  });
  return true;
}
