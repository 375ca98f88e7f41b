/*
 * Ties an image rectangle to a data organisation and a counted block of bytes. Unless memory is
 * passed in, the constructors only settle the block's size, and data() calls allocate() on first
 * use. Sub-buffers and translated views hold the same ImaDataBuffer, so bytes allocated through
 * one are seen by the others. adopt, takeData and adoptData switch this buffer to a different
 * block, while views made earlier stay on the old one.
 */
#include "ImaRectBuffer.h"

#include <limits>
#include <string>

#include "ImaCoreMisc.h"
#include "ImaError.h"
#include "ImaRectBufferCopier.h"

namespace ima_rect_buffer {

ConstDroskSmartPtr<ImaDataOrg> simpleOrg(std::int32_t width, std::int32_t height, const ImaDataType &type,
                                         std::int32_t bands, ImaLayout layout) {
  return ConstDroskSmartPtr<ImaDataOrg>(new ImaSimpleDataOrg(width, height, type, bands, layout));
}

ConstDroskSmartPtr<ImaDataOrg> placedOrg(const ImaRect &rect, std::int32_t bands, ImaLayout layout,
                                         const ImaDataType &type) {
  auto *org = new ImaSimpleDataOrg(rect.width, rect.height, type, bands, layout);
  org->originX = rect.x;
  org->originY = rect.y;
  return ConstDroskSmartPtr<ImaDataOrg>(org);
}

}  // namespace ima_rect_buffer

ImaRectBuffer::ImaRectBuffer(std::int32_t width, std::int32_t height, std::int32_t bands, ImaLayout layout,
                             const ImaDataType &type, std::uint8_t *memory, bool ownsMemory)
    : rect(0, 0, width, height), dataOrg(ima_rect_buffer::simpleOrg(width, height, type, bands, layout)) {
  makeDataBuffer(dataOrg->getByteSize(), memory, ownsMemory);
}

ImaRectBuffer::ImaRectBuffer(std::int32_t minimumSize, std::int32_t dataOffset_, const ImaRect &rect_,
                             std::int32_t bands, ImaLayout layout, const ImaDataType &type)
    : rect(rect_), dataOrg(ima_rect_buffer::placedOrg(rect_, bands, layout, type)), dataOffset(dataOffset_) {
  // The sum is formed in 64 bits so that makeDataBuffer can see an overflow. An organisation of
  // 1000 bytes at offset 24 with a minimum of 512 asks for 1024.
  const std::int64_t needed = static_cast<std::int64_t>(dataOrg->getByteSize()) + dataOffset_;
  makeDataBuffer(needed > minimumSize ? needed : minimumSize, nullptr, true);
}

ImaRectBuffer::ImaRectBuffer(const ImaRect &rect_, std::int32_t bands, ImaLayout layout, const ImaDataType &type,
                             std::uint8_t *memory, bool ownsMemory)
    : rect(rect_), dataOrg(ima_rect_buffer::placedOrg(rect_, bands, layout, type)) {
  makeDataBuffer(dataOrg->getByteSize(), memory, ownsMemory);
}

ImaRectBuffer::ImaRectBuffer(const ImaDataOrg &org, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, std::uint8_t *memory, bool ownsMemory)
    : rect(x, y, width == -1 ? org.width : width, height == -1 ? org.height : height), dataOrg(org.clone()) {
  makeDataBuffer(dataOrg->getByteSize(), memory, ownsMemory);
}

ImaRectBuffer::ImaRectBuffer(const ImaDataOrg *org, const ImaRect &rect_, std::uint8_t *memory, bool ownsMemory)
    : rect(rect_) {
  if (org == nullptr) return;
  // One short side is enough to request both sizes of the rectangle: a 100 x 10 organisation with
  // a 50 x 20 rectangle asks for 50 x 20.
  if (org->width < rect_.width || org->height < rect_.height) {
    dataOrg = org->withSize(rect_.width, rect_.height);
  } else {
    dataOrg = ConstDroskSmartPtr<ImaDataOrg>(org->clone());
  }
  makeDataBuffer(dataOrg->getByteSize(), memory, ownsMemory);
}

// The reference count base is default-constructed instead of copied, because the holders of the
// other buffer do not hold this one.
ImaRectBuffer::ImaRectBuffer(const ImaRectBuffer &other)
    : DroskRefCount<DroskMutex>(), ImaRenderedItem(other), dataBuffer(other.dataBuffer), rect(other.rect),
      dataOrg(other.dataOrg), dataOffset(other.dataOffset),
      fullImageWidth(other.fullImageWidth), fullImageHeight(other.fullImageHeight) {}

ImaRectBuffer::~ImaRectBuffer() = default;

void ImaRectBuffer::makeDataBuffer(std::int64_t size, std::uint8_t *memory, bool ownsMemory) {
  // Block sizes are 32-bit; a data offset that pushes one past that is
  // refused rather than wrapped into a small block.
  if (size > std::numeric_limits<std::int32_t>::max())
    throw ImaError(9, "The data buffer of this ImaRectBuffer does not fit in 32 bits", "ImaRectBuffer", __LINE__);
  dataBuffer = new ImaDataBuffer(static_cast<std::int32_t>(size), ownsMemory, memory);
}

void ImaRectBuffer::compute() { throw ImaError(3, "May not call compute() on ImaRectBuffer", "ImaRectBuffer", __LINE__); }

std::uint8_t *ImaRectBuffer::data() {
  if (dataBuffer.isNull() || dataBuffer->bytes == nullptr) allocate();
  // The offset is added only to a real block, so callers can still recognise failure by a null
  // pointer.
  return dataBuffer->bytes == nullptr ? nullptr : dataBuffer->bytes + dataOffset;
}

// The qualified call keeps to this class's data() even where a derived class overrides it.
std::uint8_t *ImaRectBuffer::rawData() { return ImaRectBuffer::data(); }

std::int32_t ImaRectBuffer::useCount() const {
  // The 1 taken off is this buffer's own reference to the block. One holder of this buffer and two
  // views on the same block give 1 + 3 - 1 = 3.
  return refCount() + (dataBuffer.isNull() ? 0 : dataBuffer->refCount() - 1);
}

void ImaRectBuffer::allocate() {
  std::int32_t size = 0;
  try {
    if (dataBuffer.isNull()) makeDataBuffer(dataOrg.isNull() ? 0 : dataOrg->getByteSize(), nullptr, true);
    size = dataBuffer->size;
    dataBuffer->allocate();
  } catch (...) {
    // Every failure in the try block ends as ImaError 10, including the size error from
    // makeDataBuffer; the message then reports 0 bytes, since size was not yet set.
    ImaError error(10, "Failed to allocate a memory buffer of size " + std::to_string(size) + " bytes",
                   "ImaRectBuffer", __LINE__);
    error.setMessage(std::string(error.getMessage()) + ImaCoreMisc::systemErrorReport());
    throw error;
  }
}

void ImaRectBuffer::adopt(std::uint8_t *memory, bool ownsMemory) {
  if (memory == nullptr) throw ImaError(4, "Argument is a NULL pointer", "ImaRectBuffer", __LINE__);
  makeDataBuffer(dataOrg.isNull() ? 0 : dataOrg->getByteSize(), memory, ownsMemory);
}

void ImaRectBuffer::releaseData() { dataBuffer.release(); }

void ImaRectBuffer::takeData(ImaRectBuffer &other) {
  // The local reference keeps the block alive while the other's pointer is replaced. It also makes
  // taking from oneself harmless, as the last assignments put the same block and offset back.
  const DroskSmartPtr<ImaDataBuffer> taken = other.dataBuffer;
  other.dataBuffer = taken.isNull() ? nullptr : new ImaDataBuffer(taken->size);
  dataBuffer = taken;
  dataOffset = other.dataOffset;
}

bool ImaRectBuffer::adoptData(const ImaRectBuffer &other, bool sizeOnly) {
  if (dataOrg.isNull() || other.dataOrg.isNull() || !dataOrg->isSameLayout(*other.dataOrg, sizeOnly)) return false;
  // Views of this buffer count as references to its block. Switching blocks while they exist would
  // leave them on different bytes from this buffer, so the call is refused.
  if (!dataBuffer.isNull() && dataBuffer->refCount() > 1) return false;
  dataBuffer = other.dataBuffer;
  if (sizeOnly) dataOffset = other.dataOffset;
  return true;
}

std::int32_t ImaRectBuffer::offsetOf(std::int32_t px, std::int32_t py) const {
  // A buffer without organisation has no samples to place.
  if (dataOrg.isNull()) return dataOffset;
  return dataOffset + dataOrg->getByteOffset(px - rect.x, py - rect.y);
}

DroskSmartPtr<ImaRectBuffer> ImaRectBuffer::subBuffer(const ImaRect &r) const {
  const DroskSmartPtr<ImaRectBuffer> view(new ImaRectBuffer(*this));
  view->rect = r.intersect(rect);
  // offsetOf runs on this buffer, whose rectangle still matches its offset; on the view, whose
  // rectangle has already moved, the corner would count as (0, 0). The organisation stays that of
  // the full buffer, so line strides still span its whole width. Cutting (90, 90, 20, 20) from 100
  // x 100 at (0, 0) gives (90, 90, 10, 10).
  view->dataOffset = offsetOf(view->rect.x, view->rect.y);
  return view;
}

DroskSmartPtr<ImaRectBuffer> ImaRectBuffer::translated(std::int32_t dx, std::int32_t dy) const {
  const DroskSmartPtr<ImaRectBuffer> view(new ImaRectBuffer(*this));
  // The data offset stays as it is because sample positions are counted from the rectangle's
  // corner, which moves along with them.
  view->rect.x += dx;
  view->rect.y += dy;
  return view;
}

void ImaRectBuffer::getStrides(std::int32_t &pixel, std::int32_t &line, std::int32_t &band) const {
  const auto *simple = dynamic_cast<const ImaSimpleDataOrg *>(dataOrg.get());
  if (simple == nullptr) return;
  const std::int32_t size = simple->elementType().getSize();
  // An organisation of the marker types has no element size to count in.
  if (size == 0) return;
  // Byte strides become element strides: a pixel stride of 6 bytes with 2-byte elements gives 3.
  pixel = simple->pixelStride / size;
  line = simple->lineStride / size;
  band = simple->bandStep() / size;
}

void ImaRectBuffer::getGeometry(std::int32_t &width, std::int32_t &height, std::int32_t &bands,
                                ImaDataType &type) const {
  width = rect.width;
  height = rect.height;
  // Without an organisation, bands and type keep the caller's values, so they should be set before
  // the call.
  if (dataOrg.isNull()) return;
  bands = dataOrg->numBands;
  if (const auto *simple = dynamic_cast<const ImaSimpleDataOrg *>(dataOrg.get())) type = simple->elementType();
}

void ImaRectBuffer::copyFrom(ImaRectBuffer &source, const ImaRect &area) { ImaRectBufferCopier::copy(*this, source, area); }
