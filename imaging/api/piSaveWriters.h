// The writers behind PISaveFilePlanar_8, one per file type. Each renders
// `bands` 8-bit band-interleaved planes (read in place, never changed)
// into its sink and throws what the graph or the sink throws.
#pragma once

#include <cstdint>
#include <string>

#include "DroskSmartPtr.h"
#include "ImaTransform.h"
#include "PIImageInfo.h"

struct PISaveRequest {
  const std::uint8_t *planes;
  std::int32_t width;
  std::int32_t height;
  std::int32_t bands;
  std::u16string fileName;
  std::int32_t quality;
  std::int32_t resolution;
};

// The memory source every writer starts from: the planes tagged RGB 0 to
// 255 whatever their band count.
DroskSmartPtr<ImaTransform> piSaveSource(const PISaveRequest &request);
// Renders the sink synchronously with a default render context.
void piRenderSink(ImaTransform &sink);

void piSaveJpeg(const PISaveRequest &request);
void piSaveTiff(const PISaveRequest &request);
void piSaveBmp(const PISaveRequest &request);
void piSaveExifJpeg(const PISaveRequest &request, const PIImageInfo *info);
