/*
 * Pulls the pixels of a connected image output into one rectangle buffer, piece by piece. Set-up
 * compares an existing buffer with the input; a render then makes a buffer if there is none, trims
 * the region to the buffer's size and hands the trimmed region to the base sink. The region is
 * split into items along the upstream tiles, and each item fills its part of the shared buffer
 * under the sink's lock. The buffer's rectangle must therefore be in place before the base render
 * starts.
 */
#include "ImaMemorySinkOperation.h"

#include "DroskMutexLock.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "ImaImageRenderParmsDesc.h"
#include "ImaInputRgnSinkRenderedItem.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaXySimpleRegion.h"
#include "checkMemoryImageSize.h"
#include "spaceAtPixels.h"

namespace ima_memory_sink_operation {

const char *const kImaMemorySinkOperationFile = "ImaMemorySinkOperation";

// The whole input at its largest resolution.
DroskSmartPtr<ImaXyRegion> wholeInput(ImaImageInputCP &input) {
  return DroskSmartPtr<ImaXyRegion>(new ImaXySimpleRegion(spaceAtLargestResolution(*input.getCoordSpace())));
}

}  // namespace ima_memory_sink_operation

using ima_memory_sink_operation::kImaMemorySinkOperationFile;

// A null buffer is allowed; one is then made at the first render with a connected input.
ImaMemorySinkOperation::ImaMemorySinkOperation(const DroskSmartPtr<ImaRectBuffer> &buffer) : buffer(buffer) {}

ImaMemorySinkOperation::ImaMemorySinkOperation(const DroskSmartPtr<ImaTransform> &source,
                                               const DroskSmartPtr<ImaRectBuffer> &buffer)
    : buffer(buffer) {
  if (!source.isNull()) setPrimaryInput(source, 0);
}

// The comma expression runs the size check before the buffer is built over the caller's memory.
ImaMemorySinkOperation::ImaMemorySinkOperation(const DroskSmartPtr<ImaTransform> &source, std::uint8_t *memory,
                                               const ImaDataType &type, std::int32_t width, std::int32_t height,
                                               std::int32_t bands, ImaLayout layout, bool ownsMemory)
    : buffer((checkMemoryImageSize(width, height, bands, type),
              new ImaRectBuffer(width, height, bands, layout, type, memory, ownsMemory))) {
  if (!source.isNull()) setPrimaryInput(source, 0);
}

// The copy and the original write into the same pixels, so a render of one replaces what the other
// left in the buffer.
ImaMemorySinkOperation::ImaMemorySinkOperation(const ImaMemorySinkOperation &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaInputRgnSink(other), buffer(other.buffer) {}

ImaMemorySinkOperation::~ImaMemorySinkOperation() = default;

DroskSmartPtr<ImaTransform> ImaMemorySinkOperation::clone() const {
  return DroskSmartPtr<ImaTransform>(new ImaMemorySinkOperation(*this));
}

void ImaMemorySinkOperation::setupTransform() {
  ImaInputRgnSink::setupTransform();
  // Without a buffer there is nothing to compare: the one made later takes its type and bands from
  // the input.
  if (!hasGoodStatus() || buffer.isNull()) return;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t bands = 0;
  ImaDataType type;
  buffer->getGeometry(width, height, bands, type);
  const ImaDataType inputType = input()->commonPrecision();
  if (inputType != type)
    setStatus(ImaError(600,
                       "The data types do not match in ImaMemorySinkOperation " + label + ": input is " +
                           inputType.name() + " vs. buffer is " + type.name(),
                       kImaMemorySinkOperationFile, __LINE__));
  const std::int32_t inputBands = input()->numBands();
  if (inputBands != bands)
    setStatus(ImaError(600,
                       "The numbers of bands do not match in ImaMemorySinkOperation " + label + ": input is " +
                           std::to_string(inputBands) + " vs. buffer is " + std::to_string(bands),
                       kImaMemorySinkOperationFile, __LINE__));
}

void ImaMemorySinkOperation::ensureBuffer(const DroskSmartPtr<ImaDataDesc> &desc) {
  // An existing buffer is kept whatever region the descriptor names; fitting the region to it is
  // left to render.
  if (!buffer.isNull() || input()->getConnectedOutput(true) == nullptr) return;
  auto *parms = dynamic_cast<ImaImageRenderParmsDesc *>(desc.get());
  DroskSmartPtr<ImaXyRegion> region = parms == nullptr ? DroskSmartPtr<ImaXyRegion>() : parms->getRegion();
  if (region.isNull()) {
    region = ima_memory_sink_operation::wholeInput(*input());
    // The chosen region is written back, so the caller of this method sees its descriptor change.
    // render passes a clone for that reason.
    if (parms != nullptr) parms->setRegion(region);
  }
  const ImaRect rect = region->getPixelRect();
  const ConstDroskSmartPtr<ImaDataOrg> upstream = input()->getDataOrg(region);
  // The upstream organisation supplies the sample layout, while its origin and size are replaced
  // by those of the region, giving a single rectangle instead of a tile grid.
  const ConstDroskSmartPtr<ImaDataOrg> atOrigin = upstream->withOrigin(0, 0);
  const auto *simple = dynamic_cast<const ImaSimpleDataOrg *>(atOrigin.get());
  if (simple == nullptr)
    throw ImaError(150, "The input of ImaMemorySinkOperation " + label + " has no simple data organization",
                   kImaMemorySinkOperationFile, __LINE__);
  const ConstDroskSmartPtr<ImaSimpleDataOrg> org = simple->simpleWithSize(rect.width, rect.height);
  buffer = DroskSmartPtr<ImaRectBuffer>(new ImaRectBuffer(*org, rect.x, rect.y, rect.width, rect.height));
}

void ImaMemorySinkOperation::render(const DroskSmartPtr<ImaDataDesc> &desc,
                                    const DroskSmartPtr<ImaRenderContext> &context) {
  // Work is done on a clone, as ensureBuffer may set a region in it. A null descriptor stays null.
  DroskSmartPtr<ImaDataDesc> own = desc.isNull() ? desc : desc->clone();
  ensureBuffer(own);
  if (auto *parms = dynamic_cast<ImaImageRenderParmsDesc *>(own.get())) {
    DroskSmartPtr<ImaXyRegion> region = parms->getRegion();
    if (region.isNull()) region = ima_memory_sink_operation::wholeInput(*input());
    const ImaRect r = region->getPixelRect();
    std::int32_t width = r.width;
    std::int32_t height = r.height;
    if (!buffer.isNull()) {
      const ImaRect &b = buffer->getRect();
      // A 300x200 region at (10, 20) with a 256x256 buffer becomes 256x200 at (10, 20): the
      // top-left corner stays, and the excess on the right and bottom is dropped.
      width = std::min(width, b.width);
      height = std::min(height, b.height);
    }
    const ImaRect clipped(r.x, r.y, width, height);
    if (!buffer.isNull()) buffer->setRect(clipped);
    // The new descriptor is built from the trimmed region alone. A descriptor of another kind
    // skips this block and goes to the base as it is, with the buffer's rectangle unmoved.
    own = DroskSmartPtr<ImaDataDesc>(new ImaImageRenderParmsDesc(
        DroskSmartPtr<ImaXyRegion>(new ImaXySimpleRegion(region->getXyCoordSpace(), clipped))));
  }
  ImaInputRgnSink::render(own, context);
}

void ImaMemorySinkOperation::prepareItems(const DroskSmartPtr<ImaDataDesc> &desc, ImaRegionVector &regions) {
  // Must come first, since the lines below read renderRegion.
  setRegionFromDescriptor(desc);
  const ConstDroskSmartPtr<ImaDataOrg> tiles = connectedImageOutput()->getDataOrg(renderRegion);
  const ImaRect r = renderRegion->getPixelRect();
  // An item is at most one upstream tile and no larger than the region: 512x512 tiles and a
  // 300x200 region give items of 300x200. An empty region yields no items, and the test also keeps
  // negative sizes out of the unsigned casts.
  const std::int32_t tileWidth = std::min(tiles->width, r.width);
  const std::int32_t tileHeight = std::min(tiles->height, r.height);
  if (tileWidth > 0 && tileHeight > 0)
    splitRegion(static_cast<std::uint32_t>(tileWidth), static_cast<std::uint32_t>(tileHeight), renderRegion, regions);
  // Each item lands at its own place in the buffer, so the order of completion does not matter.
  orderedItems = false;
}

void ImaMemorySinkOperation::writeItem(ImaRenderedItem &item) {
  // Held for the whole fill, so items finishing on several threads write to the buffer one at a
  // time.
  DroskMutexLock hold(&sinkLock);
  // The reference cast throws std::bad_cast for an item of another kind.
  auto &piece = dynamic_cast<ImaInputRgnSinkRenderedItem &>(item);
  // A fill that gives nothing would leave stale pixels behind a render
  // reported as done.
  if (!connectedImageOutput()->fillRWBuffer(buffer, piece.getRegion(), 1))
    throw ImaError(10, "ImaMemorySinkOperation " + label + " -- unable to get pixel data from connection point",
                   kImaMemorySinkOperationFile, __LINE__);
}

namespace ima_memory_sink_operation {

// A sink made through the registry has neither source nor buffer; it must be connected before a
// render can allocate one.
DroskSmartPtr<ImaTransform> makeSink() {
  return DroskSmartPtr<ImaTransform>(new ImaMemorySinkOperation(DroskSmartPtr<ImaRectBuffer>()));
}

const ImaTransformFactoryEntry ImaMemorySinkOperationRegistryEntry("ImaMemorySinkOperation", "MemSink", 1, 3,
                                                                   makeSink);

}  // namespace ima_memory_sink_operation
