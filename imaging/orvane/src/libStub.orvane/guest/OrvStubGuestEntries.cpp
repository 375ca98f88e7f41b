// Entries of the colour engine's analysis image, for the checks that hold
// the emulated DLL against the host build. The operations answer every
// input they cannot take with an error, so no entry throws.
#include "KorvelIMAuEntries.h"
#include "OrvImageData.h"
#include "orvGuestReport.h"
#include "orvNoError.h"

extern "C" {

std::uint32_t IMA_CDECL OrvImageDataCopyToIemImage(OrvImageData *record, std::int16_t *samples, char *text,
                                                   std::uint32_t size) {
  IemTImage<short> planes;
  const OrvErrorPtr error = record->copyToIemImage(planes);
  if (!error) {
    const std::size_t planeSize = static_cast<std::size_t>(record->width) * static_cast<std::size_t>(record->height);
    for (std::int32_t b = 0; b < record->nBands; ++b)
      for (std::size_t i = 0; i < planeSize; ++i)
        samples[static_cast<std::size_t>(b) * planeSize + i] = planes.getTPlane(b).getData()[i];
  }
  return orvGuestReport(error, text, size);
}

std::uint32_t IMA_CDECL OrvImageDataApplyLut(OrvImageData *source, const std::int16_t *tables,
                                             OrvImageData *destination, char *text, std::uint32_t size) {
  return orvGuestReport(source->applyLut(tables, tables + OrvImageData::kLutSize, tables + 2 * OrvImageData::kLutSize,
                                 *destination),
                text, size);
}

std::uint32_t IMA_CDECL OrvImageDataBlockAverage(OrvImageData *source, OrvImageData *destination,
                                                 const std::int32_t *destinationRect, const std::int32_t *sourceRect,
                                                 char *text, std::uint32_t size) {
  return orvGuestReport(source->blockAverage(*destination, destinationRect, sourceRect), text, size);
}

}  // extern "C"
