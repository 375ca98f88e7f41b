/*
 * Turns a request for an image at some size into a region, a render description and a render call,
 * and links the resulting items to the input tiles they need. The size-based calls check the
 * status first, because they dereference the input's coordinate space. During rendering,
 * generateDependencies fills each item's list of dependents, and finished items come back through
 * consumeItem to the derived class's writeItem.
 */
#include "ImaImageSink.h"

#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaImageRenderParmsDesc.h"
#include "ImaImageStreamData.h"
#include "ImaInputRgnSinkRenderedItem.h"
#include "ImaXySimpleRegion.h"
#include "spaceAtPixels.h"

ImaImageSink::ImaImageSink() : ImaOperation(nullptr, nullptr) {
  ImaInputConnectionPoint *in = addInputCP(DroskSmartPtr<ImaInputConnectionPoint>(new ImaImageInputCP("in")));
  setPrimaryIO(in, nullptr);
}

// ImaTransform and the reference count are virtual bases, which the most derived class
// initialises. A concrete sink that writes its own copy constructor must therefore name them
// again. The count is not copied, so the new sink starts its own.
ImaImageSink::ImaImageSink(const ImaImageSink &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other), ImaSink(other) {}

ImaImageSink::~ImaImageSink() = default;

void ImaImageSink::render(const DroskSmartPtr<ImaDataDesc> &desc, const DroskSmartPtr<ImaRenderContext> &context) {
  ImaSink::render(desc, context);
}

void ImaImageSink::consumeItem(ImaSinkRenderedItem &item) { writeItem(item); }

void ImaImageSink::setupTransform() {
  // An unconnected sink is not broken: its render and its questions about
  // the input say what is missing (58, 67).
  if (input()->getConnectedOutput(true) == nullptr) {
    // Returning here keeps ImaOperation's set-up from running without an input.
    clearStatus();
    return;
  }
  ImaOperation::setupTransform();
}

void ImaImageSink::printTransform(std::ostream &stream, const std::string &indent, std::int32_t level,
                                  bool followAliases) {
  ImaSink::printTransform(stream, indent, level, followAliases);
}

void ImaImageSink::preRender(const DroskSmartPtr<ImaRenderContext> &context) { ImaSink::preRender(context); }

void ImaImageSink::postRender() { ImaSink::postRender(); }

ImaImageOutputCP *ImaImageSink::connectedImageOutput() const {
  ImaImageInputCP *in = input();
  return in == nullptr ? nullptr : in->getConnectedImageOutput(true);
}

// Throws a new DroskError, so the exception does not depend on the local that getStatusError was
// given.
void ImaImageSink::requireGoodStatus() {
  if (isStatusGood()) return;
  DroskError status;
  throw DroskError(getStatusError(status));
}

// Without a connected image output, throws the input's status error. With orderedItems set, items
// A, B, C form a chain: B lists A and C lists B, while A waits for no other item.
void ImaImageSink::generateDependencies(ImaSmartRenderedItemVector &items) {
  ImaImageOutputCP *output = connectedImageOutput();
  if (output == nullptr) {
    DroskError status;
    throw DroskError(input()->getStatusError(status));
  }
  ImaImageStreamData *data = output->getImageStreamData("generateDependencies");
  DroskSmartPtr<ImaRenderedItem> previous;
  for (const DroskSmartPtr<ImaRenderedItem> &item : items.items) {
    if (orderedItems && !previous.isNull()) item->getDependents().addItem(previous);
    auto *piece = dynamic_cast<ImaInputRgnSinkRenderedItem *>(item.get());
    // Items of another kind get no tiles, but still take their place in the chain.
    if (piece != nullptr) data->generateDependencies(piece->getRegion(), item->getDependents());
    if (orderedItems) previous = item;
  }
}

void ImaImageSink::renderAtSize(std::uint32_t width, std::uint32_t height,
                                const DroskSmartPtr<ImaRenderContext> &context) {
  requireGoodStatus();
  const ConstDroskSmartPtr<ImaXyCoordSpace> space = spaceAtPixels(*getInputCoordSpace(), width, height);
  const DroskSmartPtr<ImaXyRegion> region(new ImaXySimpleRegion(space));
  render(DroskSmartPtr<ImaDataDesc>(new ImaImageRenderParmsDesc(region)), context);
}

// The rectangle is in pixels of the resized space, not of the input's own resolution.
void ImaImageSink::renderRectAtSize(std::uint32_t width, std::uint32_t height, const ImaRect &rect,
                                    const DroskSmartPtr<ImaRenderContext> &context) {
  requireGoodStatus();
  const ConstDroskSmartPtr<ImaXyCoordSpace> space = spaceAtPixels(*getInputCoordSpace(), width, height);
  const DroskSmartPtr<ImaXyRegion> region(new ImaXySimpleRegion(space, rect));
  render(DroskSmartPtr<ImaDataDesc>(new ImaImageRenderParmsDesc(region)), context);
}

// A 10 x 5 region at (100, 20) with 4 x 4 tiles gives 3 columns and 2 rows. The first row holds
// widths 4, 4, 2 at x 100, 104, 108; the second starts at y 24 and is 1 high. A null or empty
// region, or a zero tile side, appends nothing, and entries already in regions stay.
void ImaImageSink::splitRegion(std::uint32_t tileWidth, std::uint32_t tileHeight,
                               const DroskSmartPtr<ImaXyRegion> &region, ImaRegionVector &regions) {
  if (region.isNull() || tileWidth == 0 || tileHeight == 0) return;
  const ConstDroskSmartPtr<ImaXyCoordSpace> space = region->getXyCoordSpace();
  const ImaRect r = region->getPixelRect();
  if (r.width <= 0 || r.height <= 0) return;
  const std::uint32_t w = static_cast<std::uint32_t>(r.width);
  const std::uint32_t h = static_cast<std::uint32_t>(r.height);
  // Rounded up without w + a - 1, which wraps for tiles near 2^32.
  const std::uint32_t columns = w / tileWidth + (w % tileWidth != 0 ? 1 : 0);
  const std::uint32_t rows = h / tileHeight + (h % tileHeight != 0 ? 1 : 0);
  for (std::uint32_t row = 0; row < rows; ++row) {
    // The product stays below h, which came from a positive 32-bit signed number, so neither it
    // nor the cast back below can wrap. The same holds for left and w.
    const std::uint32_t top = row * tileHeight;
    const std::uint32_t cellHeight = row + 1 == rows ? h - top : tileHeight;
    for (std::uint32_t column = 0; column < columns; ++column) {
      const std::uint32_t left = column * tileWidth;
      const std::uint32_t cellWidth = column + 1 == columns ? w - left : tileWidth;
      regions.push_back(DroskSmartPtr<ImaXyRegion>(
          new ImaXySimpleRegion(space, r.x + static_cast<std::int32_t>(left), r.y + static_cast<std::int32_t>(top),
                                static_cast<std::int32_t>(cellWidth), static_cast<std::int32_t>(cellHeight))));
    }
  }
}
