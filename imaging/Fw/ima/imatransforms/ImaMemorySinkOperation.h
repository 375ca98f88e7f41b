// Renders a graph output into a rectangle buffer in memory: the caller's
// buffer, a buffer over the caller's memory, or one the sink allocates at
// its first render and keeps. Items follow the upstream tile grid and are
// written as their tiles complete.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaDataType.h"
#include "ImaInputRgnSink.h"
#include "ImaRectBuffer.h"
#include "ImaSimpleDataOrg.h"

class ImaMemorySinkOperation : public ImaInputRgnSink {
 public:
  explicit ImaMemorySinkOperation(const DroskSmartPtr<ImaRectBuffer> &buffer);
  // Output 0 of the source, when given, feeds the sink.
  ImaMemorySinkOperation(const DroskSmartPtr<ImaTransform> &source, const DroskSmartPtr<ImaRectBuffer> &buffer);
  // A buffer at (0, 0) over the memory, which must hold bands x width x
  // height samples of the type in that layout; with ownsMemory the buffer
  // frees it (array delete), else the caller keeps it alive.
  ImaMemorySinkOperation(const DroskSmartPtr<ImaTransform> &source, std::uint8_t *memory, const ImaDataType &type,
                         std::int32_t width, std::int32_t height, std::int32_t bands, ImaLayout layout,
                         bool ownsMemory);
  // Shares the buffer object.
  ImaMemorySinkOperation(const ImaMemorySinkOperation &other);
  ~ImaMemorySinkOperation() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  // The input's element type and band count must be the buffer's.
  void setupTransform() override;
  // Clips the render region to the buffer's size and moves the buffer's
  // rectangle onto it.
  void render(const DroskSmartPtr<ImaDataDesc> &desc, const DroskSmartPtr<ImaRenderContext> &context) override;
  void writeItem(ImaRenderedItem &item) override;
  void prepareItems(const DroskSmartPtr<ImaDataDesc> &desc, ImaRegionVector &regions) override;

  DroskSmartPtr<ImaRectBuffer> getBuffer() const { return buffer; }
  // Without a buffer and with a connected input: a new one over the
  // descriptor's region (the whole input when there is none, which then
  // becomes the descriptor's region) in the input's organisation.
  void ensureBuffer(const DroskSmartPtr<ImaDataDesc> &desc);

 private:
  DroskSmartPtr<ImaRectBuffer> buffer;
};
