// Renders a graph output into a buffer through a memory sink made for the
// call: the whole output at its largest resolution into a new buffer in the
// output's organisation, or, when a buffer is given, the buffer's rectangle
// of that resolution into it. `result` gets the buffer.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaRectBuffer.h"
#include "ImaRenderContext.h"

class ImaImageOutputCP;
class ImaTransform;

// The transform's primary output; ImaError 153 when it has none.
void imaRenderToBuffer(DroskSmartPtr<ImaRectBuffer> &result, const DroskSmartPtr<ImaTransform> &transform,
                       const DroskSmartPtr<ImaRectBuffer> &buffer, std::uint8_t multiThreaded, std::int32_t threads,
                       std::int32_t priority, const DroskSmartPtr<ImaRenderContext> &context);
// ImaError 153 when the output offers any resolution.
void imaRenderToBuffer(DroskSmartPtr<ImaRectBuffer> &result, ImaImageOutputCP *output,
                       const DroskSmartPtr<ImaRectBuffer> &buffer, std::uint8_t multiThreaded, std::int32_t threads,
                       std::int32_t priority, const DroskSmartPtr<ImaRenderContext> &context);
void imaRenderToBuffer(DroskSmartPtr<ImaRectBuffer> &result, ImaImageOutputCP *output,
                       const DroskSmartPtr<ImaRectBuffer> &buffer, std::uint32_t width, std::uint32_t height,
                       std::uint8_t multiThreaded, std::int32_t threads, std::int32_t priority,
                       const DroskSmartPtr<ImaRenderContext> &context);
