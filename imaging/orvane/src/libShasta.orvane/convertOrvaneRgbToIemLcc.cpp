/*
 * Turns an interleaved or planar RGB buffer into three 16-bit planes. The source is checked first,
 * then a new image is filled row by row using the source's own strides, and last the image is
 * handed to the caller. Failures come back as error objects.
 */
#include "convertOrvaneRgbToIemLcc.h"

#include "allocateShortImage.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace convert_orvane_rgb_to_iem_lcc {

const char *const kFunction = "OrvShastaCapabilityImpl::convertOrvaneRgbToIemLcc";
const char *const kConvertOrvaneRgbToIemLccFile = "src\\libShasta.orvane\\OrvShastaCapabilityImpl";

// q / d rounded to the nearest integer, halves away from zero.
short roundedQuotient(std::int32_t q, std::int32_t d) {
  // Integer division truncates towards zero, so half the divisor is added with the sign of q: 21 /
  // 2 gives 11 and -21 / 2 gives -11. Adding it unsigned would turn the second into -10.
  const std::int32_t half = d / 2;
  return static_cast<short>(q >= 0 ? (q + half) / d : (q - half) / d);
}

}  // namespace convert_orvane_rgb_to_iem_lcc

using namespace convert_orvane_rgb_to_iem_lcc;

OrvErrorPtr convertOrvaneRgbToIemLcc(const OrvImageData &source, IemImage &destination) {
  return orvGuard({kFunction, kConvertOrvaneRgbToIemLccFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (source.image == nullptr)
      return OrvError::create(1, kFunction, "Image buffer is empty.", kConvertOrvaneRgbToIemLccFile, __LINE__);
    if (source.nBands != 3)
      return OrvError::create(1, kFunction, "Source image must have 3 bands.", kConvertOrvaneRgbToIemLccFile, __LINE__);
    if (source.width < 0 || source.height < 0)
      return OrvError::create(1, kFunction, "Image size is negative.", kConvertOrvaneRgbToIemLccFile, __LINE__);
    IemTImage<short> made;
    // Only the allocation's IemError becomes code 202; anything else thrown is left to the
    // surrounding guard.
    try {
      made = allocateShortImage(source.height, 3, source.width);
    } catch (const IemError &) {
      return OrvError::create(202, kFunction, "Couldn't allocate destination buffer.", kConvertOrvaneRgbToIemLccFile,
                              __LINE__);
    }
    std::ptrdiff_t line = 0;
    std::ptrdiff_t pixel = 0;
    source.getIncrements(line, pixel);
    // Distance between the colours of one pixel; together with the pixel and line steps it lets
    // one loop serve different buffer layouts.
    const std::ptrdiff_t band = source.getBandIncrement();
    for (std::int32_t y = 0; y < source.height; ++y) {
      short *l = made.getTPlane(0).getRow(y);
      short *c1 = made.getTPlane(1).getRow(y);
      short *c2 = made.getTPlane(2).getRow(y);
      const orvPixel_t *at = source.image + y * line;
      for (std::int32_t x = 0; x < source.width; ++x, at += pixel) {
        const std::int32_t r = at[0];
        const std::int32_t g = at[band];
        const std::int32_t b = at[2 * band];
        // For R = 10, G = 20, B = 31 the planes get 20 (61 / 3), 0 (-1 / 4) and 11 (21 / 2).
        l[x] = roundedQuotient(r + g + b, 3);
        c1[x] = roundedQuotient(2 * g - r - b, 4);
        c2[x] = roundedQuotient(b - r, 2);
      }
    }
    // Assigned only once all rows are filled, so no half-converted image reaches the caller.
    destination = made;
    return orvNoError;
  });
}
