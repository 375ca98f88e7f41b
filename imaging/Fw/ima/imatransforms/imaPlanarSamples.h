// The caller buffers of the exported interface's graphs: planar ("Band
// Interleaved") 16-bit samples, one plane after another. A graph starts
// with a memory source over them and ends in a render whose samples are
// copied back into such a buffer.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaColorSpace.h"
#include "ImaDataType.h"
#include "ImaTransform.h"

// A memory source over the caller's samples (not copied: they must stay
// alive and unchanged while the graph may read them).
DroskSmartPtr<ImaTransform> imaPlanarSource(void *samples, const ImaDataType &type, std::int32_t width,
                                            std::int32_t height, std::int32_t bands,
                                            const ConstDroskSmartPtr<ImaColorSpace> &colorSpace);

// The 12-bit colour space of the caller's samples: ROMM for the colour
// space selector 0 or 4, RPD for any other.
ConstDroskSmartPtr<ImaColorSpace> imaSelectedColorSpace(std::int32_t selector);

// Sets the transform up and throws its status when that is bad.
void imaRequireGoodStatus(ImaTransform &transform);

// Renders the transform's output, width x height pixels, and writes its
// samples plane by plane into `destination` (width x height x bands
// 16-bit samples). A bad status of the graph is thrown.
void imaRenderPlanar(const DroskSmartPtr<ImaTransform> &transform, const ImaDataType &type, std::int32_t width,
                     std::int32_t height, std::int32_t bands, void *destination);
