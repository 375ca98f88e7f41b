/*
 * Copies the state common to JPEG kernels and turns colour-space names into codec codes by
 * substring search.
 */
#include "ImaJpegImageSourceOpBase.h"

#include "JpegTypes.h"

ImaJpegImageSourceOpBase::ImaJpegImageSourceOpBase(const ImaJpegImageSourceOpBase &other)
    : ImaImageSourceOp(other), imageGetter(other.imageGetter), ok(other.ok), status(other.status) {}

ImaJpegImageSourceOpBase::~ImaJpegImageSourceOpBase() = default;

void ImaJpegImageSourceOpBase::setImageGetter(ImaJpeg2DImageGetter *getter) { imageGetter = getter; }

std::int32_t jpegColorSpaceOfName(const std::string &name) {
  // Longer names stand before the names they contain: "sRGBA" stops at "RGBA" before "RGB" is
  // tried. The search is case-sensitive, and a name without a match gives JpegOther.
  static const struct {
    const char *part;
    JpegColorSpace code;
  } kNames[] = {{"YCbCrA_LEGACY", JpegYCbCrALegacy}, {"YCbCrA", JpegYCbCrA}, {"YCCA", JpegYCCA}, {"YCCK", JpegYCCK},
                {"RGBA", JpegRGBA},  {"YCC", JpegYCC},   {"RGB", JpegRGB},   {"YCbCr", JpegYCbCr},
                {"CMYK", JpegCMYK},  {"GRAYSCALE", JpegGrayscale}, {"Lum", JpegGrayscale}};
  for (const auto &entry : kNames)
    if (name.find(entry.part) != std::string::npos) return entry.code;
  return JpegOther;
}
