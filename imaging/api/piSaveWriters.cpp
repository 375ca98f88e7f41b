/*
 * Wraps the host's 8-bit planes as a source transform, puts a file sink for the wanted format over
 * it and renders the sink to write the file. Resolution and quality are set on the sink between
 * its construction and the render, which comes last.
 */
#include "piSaveWriters.h"

#include <algorithm>

#include "ImaBMPImageSink.h"
#include "ImaColorSpaceFamily.h"
#include "ImaJpegImageSink.h"
#include "ImaRenderContext.h"
#include "ImaSink.h"
#include "ImaTiffImageSink.h"
#include "imaPlanarSamples.h"
#include "setAttributeValue.h"

DroskSmartPtr<ImaTransform> piSaveSource(const PISaveRequest &request) {
  // The source only reads: the host's planes stay as they are.
  return imaPlanarSource(const_cast<std::uint8_t *>(request.planes), ImaDataType(ImaDataType::UnsignedChar),
                         request.width, request.height, request.bands,
                         ConstDroskSmartPtr<ImaColorSpace>(new ImaRGBColorSpace(0, 255)));
}

void piRenderSink(ImaTransform &sink) {
  // The status check comes before the render. The reference cast after it throws std::bad_cast for
  // a transform that is not an ImaSink.
  imaRequireGoodStatus(sink);
  dynamic_cast<ImaSink &>(sink).render(DroskSmartPtr<ImaDataDesc>(),
                                       DroskSmartPtr<ImaRenderContext>(new ImaRenderContext()));
}

void piSaveJpeg(const PISaveRequest &request) {
  const DroskSmartPtr<ImaJpegImageSink> sink(new ImaJpegImageSink(piSaveSource(request), request.fileName));
  setAttributeValue<float>(sink.get(), "Xresolution", static_cast<float>(request.resolution));
  // Caps the quality: a request of 150 is passed on as 100, one of 85 unchanged.
  sink->setQuality(std::min(request.quality, 100));
  piRenderSink(*sink);
}

void piSaveTiff(const PISaveRequest &request) {
  const DroskSmartPtr<ImaTiffImageSink> sink(new ImaTiffImageSink(piSaveSource(request), request.fileName));
  setAttributeValue<float>(sink.get(), "Xresolution", static_cast<float>(request.resolution));
  piRenderSink(*sink);
}

void piSaveBmp(const PISaveRequest &request) {
  const DroskSmartPtr<ImaBMPImageSink> sink(new ImaBMPImageSink(piSaveSource(request), request.fileName));
  setAttributeValue<float>(sink.get(), "Xresolution", static_cast<float>(request.resolution));
  // Both axes are set here, to the same value; the JPEG and TIFF writers set only "Xresolution".
  setAttributeValue<float>(sink.get(), "Yresolution", static_cast<float>(request.resolution));
  piRenderSink(*sink);
}
