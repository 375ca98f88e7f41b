/*
 * Draws a graph output into a rectangle buffer by way of a memory sink that lives for one call.
 * The three overloads form a chain: the first finds the transform's primary output, the second
 * takes that output's largest resolution, and the third connects the sink, works out the region
 * and renders. Callers may enter at any of them. `result` is assigned only after the render has
 * returned, so a throw leaves it as it was.
 */
#include "imaRenderToBuffer.h"

#include "ImaError.h"
#include "ImaImageOutputCP.h"
#include "ImaImageRenderParmsDesc.h"
#include "ImaMemorySinkOperation.h"
#include "ImaOperation.h"
#include "ImaXySimpleRegion.h"
#include "spaceAtPixels.h"

namespace ima_render_to_buffer {

const char *const kImaRenderToBufferFile = "ImaMemorySinkOperation";

void requireGoodStatus(ImaImageOutputCP &output) {
  if (output.isStatusGood()) return;
  DroskError status;
  throw DroskError(output.getStatusError(status));
}

}  // namespace ima_render_to_buffer

using ima_render_to_buffer::kImaRenderToBufferFile;
using ima_render_to_buffer::requireGoodStatus;

void imaRenderToBuffer(DroskSmartPtr<ImaRectBuffer> &result, const DroskSmartPtr<ImaTransform> &transform,
                       const DroskSmartPtr<ImaRectBuffer> &buffer, std::uint8_t multiThreaded, std::int32_t threads,
                       std::int32_t priority, const DroskSmartPtr<ImaRenderContext> &context) {
  // The cast gives null for a null transform as well as for one that is no ImaOperation, so both
  // end in the error below.
  auto *operation = dynamic_cast<ImaOperation *>(transform.get());
  ImaImageOutputCP *output = operation == nullptr ? nullptr : operation->getPrimaryImageOutput();
  if (output == nullptr)
    throw ImaError(153, "Transform argument to imaRenderToBuffer does not have a primary image output",
                   kImaRenderToBufferFile, __LINE__);
  imaRenderToBuffer(result, output, buffer, multiThreaded, threads, priority, context);
}

void imaRenderToBuffer(DroskSmartPtr<ImaRectBuffer> &result, ImaImageOutputCP *output,
                       const DroskSmartPtr<ImaRectBuffer> &buffer, std::uint8_t multiThreaded, std::int32_t threads,
                       std::int32_t priority, const DroskSmartPtr<ImaRenderContext> &context) {
  requireGoodStatus(*output);
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  output->getCoordSpace()->getMaxResolution(width, height);
  // A zero in either dimension stands for an output without a size of its own; such callers must
  // pass one to the overload below.
  if (width == 0 || height == 0)
    throw ImaError(153, "You must select a resolution im imaRenderToBuffer since any resolution is available",
                   kImaRenderToBufferFile, __LINE__);
  imaRenderToBuffer(result, output, buffer, width, height, multiThreaded, threads, priority, context);
}

void imaRenderToBuffer(DroskSmartPtr<ImaRectBuffer> &result, ImaImageOutputCP *output,
                       const DroskSmartPtr<ImaRectBuffer> &buffer, std::uint32_t width, std::uint32_t height,
                       std::uint8_t multiThreaded, std::int32_t threads, std::int32_t priority,
                       const DroskSmartPtr<ImaRenderContext> &context) {
  // Checked again because callers can come straight to this overload.
  requireGoodStatus(*output);
  DroskSmartPtr<ImaMemorySinkOperation> sink(new ImaMemorySinkOperation(buffer));
  sink->connectPrimaryInput(output);
  // With multiThreaded 0 the thread count and priority are ignored.
  if (multiThreaded != 0) sink->setMultiThreaded(true, threads, priority);
  const ConstDroskSmartPtr<ImaXyCoordSpace> space = spaceAtPixels(*output->getCoordSpace(), width, height);
  // The buffer picks a window, not a scale: at a resolution of 800 x 600, no buffer means the
  // rectangle 0, 0, 800, 600, while a 100 x 50 buffer gets just its own 100 x 50 pixels.
  const ImaRect rect = buffer.isNull()
                           ? ImaRect(0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height))
                           : buffer->getRect();
  const DroskSmartPtr<ImaXyRegion> region(new ImaXySimpleRegion(space, rect));
  sink->render(DroskSmartPtr<ImaDataDesc>(new ImaImageRenderParmsDesc(region)), context);
  result = sink->getBuffer();
}
