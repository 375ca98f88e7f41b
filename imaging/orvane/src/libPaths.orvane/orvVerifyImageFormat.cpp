/*
 * Checks an image description against one accepted format and words the refusal when it does not
 * fit. The format is judged before the samples, so an image wrong in both is refused for its
 * format. The refusal joins the printed format block to a closing sentence from the caller, which
 * orvPathRefusal can build.
 */
#include "orvVerifyImageFormat.h"

#include "OrvSraCapability.h"
#include "orvNoError.h"

namespace orv_verify_image_format {

bool accepts(const OrvImageData &image, const OrvAcceptedImageFormat &accepted) {
  // The range test has to come before the shift, since shifting a 32-bit value by a negative count
  // or by 32 and more is undefined. A mask of 6 accepts metrics 1 and 2 but not 3.
  const bool metricFits = accepted.metrics == 0 ||
                          (image.metric >= 0 && image.metric < 32 && (accepted.metrics & (1u << image.metric)) != 0);
  return metricFits && image.layout >= ORV_PIXEL_INTERLEAVED && image.layout <= ORV_BAND_INTERLEAVED &&
         image.packing == accepted.packing && image.width >= 1 && image.height >= 1 && image.nBands == 3 &&
         image.bitsPerPixel == accepted.bitsPerPixel && image.lineStride >= 0;
}

std::string formatBlock(const OrvImageData &image, bool printsMetric) {
  std::string block =
      OrvSraCapability::printImageFormat(image.metric, image.layout, image.packing, image.width, image.height,
                                         image.nBands, image.bitsPerPixel, image.lineStride);
  if (printsMetric) return block;
  // The block without its metric line: "Image format { Layout = ...".
  const std::size_t metric = block.find("Metric = ");
  // Searched from the metric label onwards, so the erased span cannot run backwards. A block
  // without that label would make erase throw std::out_of_range.
  const std::size_t layout = block.find("Layout = ", metric);
  block.erase(metric, layout - metric);
  return block;
}

}  // namespace orv_verify_image_format

OrvErrorPtr orvVerifyImageFormat(const OrvImageData &image, const OrvAcceptedImageFormat &accepted,
                                 const std::string &refusal, const OrvGuardSite &site) {
  if (!orv_verify_image_format::accepts(image, accepted))
    return OrvError::createFromString(1, site.function,
                                      orv_verify_image_format::formatBlock(image, accepted.printsMetric) + refusal,
                                      site.file, site.line);
  if (accepted.needsSamples && image.image == nullptr)
    return OrvError::create(1, site.function, "No image data (m_pImage pointer is NULL).", site.file, site.line);
  return orvNoError;
}

// `ending` follows the version directly, so it must bring its own punctuation.
std::string orvPathRefusal(const std::string &name, const std::string &version, const char *ending) {
  return "is not supported by the " + name + " path, version " + version + ending;
}
