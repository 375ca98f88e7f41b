// A rectangle of an image with a data organisation and a shared block of
// bytes. Sub-buffers and moved views share the block and differ only in
// rectangle and data offset, so cutting tiles and sub-rectangles copies
// nothing; the block is allocated on the first request for the data.
//
// The sample at image position (px, py), band b, lies at block byte
// dataOffset + organisation offset (px - rect.x, py - rect.y, b).
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaDataBuffer.h"
#include "ImaDataOrg.h"
#include "ImaRect.h"
#include "ImaRenderedItem.h"
#include "ImaSimpleDataOrg.h"

class ImaRectBuffer : public ImaRenderedItem {
 public:
  // width x height at (0, 0).
  ImaRectBuffer(std::int32_t width, std::int32_t height, std::int32_t bands, ImaLayout layout,
                const ImaDataType &type, std::uint8_t *memory = nullptr, bool ownsMemory = true);
  // The organisation's origin at the rectangle; an unallocated block of at
  // least minimumSize bytes.
  ImaRectBuffer(std::int32_t minimumSize, std::int32_t dataOffset, const ImaRect &rect, std::int32_t bands,
                ImaLayout layout, const ImaDataType &type);
  ImaRectBuffer(const ImaRect &rect, std::int32_t bands, ImaLayout layout, const ImaDataType &type,
                std::uint8_t *memory = nullptr, bool ownsMemory = true);
  // A clone of the organisation; a width or height of -1 takes the
  // organisation's.
  ImaRectBuffer(const ImaDataOrg &org, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                std::uint8_t *memory = nullptr, bool ownsMemory = true);
  // The organisation grown to the rectangle when it is smaller, else a
  // clone; a null organisation gives a buffer with neither organisation
  // nor data buffer.
  ImaRectBuffer(const ImaDataOrg *org, const ImaRect &rect, std::uint8_t *memory = nullptr, bool ownsMemory = true);
  // Shares the other's bytes and organisation.
  ImaRectBuffer(const ImaRectBuffer &other);
  ~ImaRectBuffer() override;

  // Always ImaError 3: a rect buffer is not computed.
  void compute() override;
  // Writable pointer to the organisation's sample (0,0), allocating first;
  // null when there is still no block.
  virtual std::uint8_t *data();
  virtual std::uint8_t *rawData();

  const ImaRect &getRect() const { return rect; }
  void setRect(const ImaRect &r) { rect = r; }
  // The size of the whole image a buffer was made to hold (0 × 0 unless
  // its maker says).
  std::int32_t getFullImageWidth() const { return fullImageWidth; }
  std::int32_t getFullImageHeight() const { return fullImageHeight; }
  void setFullImageSize(std::int32_t width, std::int32_t height) {
    fullImageWidth = width;
    fullImageHeight = height;
  }
  const ConstDroskSmartPtr<ImaDataOrg> &getDataOrg() const { return dataOrg; }
  void setDataOrg(const ConstDroskSmartPtr<ImaDataOrg> &org) { dataOrg = org; }
  const DroskSmartPtr<ImaDataBuffer> &getDataBuffer() const { return dataBuffer; }
  std::int32_t getDataOffset() const { return dataOffset; }

  // Holders that share these bytes: references to this buffer plus the
  // other references to its data buffer.
  std::int32_t useCount() const;
  // ImaError 10 when the block cannot be had.
  void allocate();
  // Uses the memory as the block; ImaError 4 for null memory.
  void adopt(std::uint8_t *memory, bool ownsMemory);
  void releaseData();
  // Takes the other's block and data offset; the other gets a fresh,
  // unallocated block of the same size.
  void takeData(ImaRectBuffer &other);
  // Shares the other's block when the organisations match (sizeOnly: equal
  // element sizes suffice, and the data offset is taken too) and nobody
  // else shares this buffer's block.
  bool adoptData(const ImaRectBuffer &other, bool sizeOnly);
  std::int32_t offsetOf(std::int32_t px, std::int32_t py) const;
  // A view of the part of this buffer inside the rectangle, sharing bytes
  // and organisation; it may be empty.
  DroskSmartPtr<ImaRectBuffer> subBuffer(const ImaRect &r) const;
  // The same bytes at another position.
  DroskSmartPtr<ImaRectBuffer> translated(std::int32_t dx, std::int32_t dy) const;
  // Strides in elements, for a simple organisation; otherwise the outputs
  // stay as they are. The band step of a single band is 0.
  void getStrides(std::int32_t &pixel, std::int32_t &line, std::int32_t &band) const;
  // Copies the samples of `source` inside `area` and both rectangles into
  // this buffer, converting to this buffer's element type, band b to band b.
  void copyFrom(ImaRectBuffer &source, const ImaRect &area);
  // The band-0 type only for a simple organisation.
  void getGeometry(std::int32_t &width, std::int32_t &height, std::int32_t &bands, ImaDataType &type) const;

 protected:
  DroskSmartPtr<ImaDataBuffer> dataBuffer;
  ImaRect rect;
  ConstDroskSmartPtr<ImaDataOrg> dataOrg;
  std::int32_t dataOffset = 0;
  std::int32_t fullImageWidth = 0;
  std::int32_t fullImageHeight = 0;

 private:
  void makeDataBuffer(std::int64_t size, std::uint8_t *memory, bool ownsMemory);
};
