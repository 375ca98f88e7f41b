#include "OrvDeRender.h"

#include "TamsorCms.h"

namespace orv_de_render {

const char *const kFunction = "OrvDeRender::deRender";

bool usable(const OrvImageData &image) {
  return image.image != nullptr && image.layout == ORV_BAND_INTERLEAVED && image.packing == ORV_SINGLE_16 &&
         image.width > 0 && image.height > 0 && image.nBands >= 1 && image.nBands <= JxMaxLayoutChannels;
}

// Bands lie width x height samples apart from the first sample on; only as
// many channel entries as bands are filled.
JxImageLayout layoutOf(const OrvImageData &image) {
  JxImageLayout layout = {JxSample12In16, image.width, image.height, 2, 2 * image.width, image.nBands, {}};
  const std::size_t plane = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
  for (std::int32_t band = 0; band < image.nBands; ++band) layout.channel[band] = image.image + band * plane;
  return layout;
}

}  // namespace orv_de_render

// A destination of another size would be written past its end: both images
// must have the same size.
OrvErrorPtr OrvDeRender::deRender(const OrvImageData &source, OrvImageData &destination) {
  using namespace orv_de_render;
  if (!usable(source) || !usable(destination))
    return OrvError::create(105, kFunction, "Images must be planar 16-bit with 1 to 10 bands.", kOrvColorSpaceFile,
                            __LINE__);
  if (source.width != destination.width || source.height != destination.height)
    return OrvError::create(105, kFunction, "Source and destination images differ in size.", kOrvColorSpaceFile,
                            __LINE__);
  const DroskSmartPtr<ImaICCXForm> held = getXform();
  if (!held || !held->isValid())
    return OrvError::create(401, kFunction, "There is no valid de-render transform.", kOrvColorSpaceFile, __LINE__);
  const JxImageLayout input = layoutOf(source);
  const JxImageLayout output = layoutOf(destination);
  if (const JxStatus status = JxEvaluate(held->xformHandle, &input, &output, nullptr, nullptr); status != 0)
    return OrvError::createFromString(401, kFunction, orvTamsorText(status), kOrvColorSpaceFile, __LINE__);
  return orvNoError;
}
