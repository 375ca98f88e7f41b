// A plain image of one or three planes as a TIFF file, for the engine's
// debug images and templates.
#include "JImage.h"
#include "JTIFF.h"

template <class Sample>
bool JImage<Sample>::writeTiff(const char *path) const {
  // Files hold 8 or 16-bit samples; 32-bit label maps are not written.
  if (sizeof(Sample) > 2 || (planes != 1 && planes != 3) || !isUsable() || path == nullptr) return false;
  JTIFF tiff;
  tiff.byteOrder = 'I';
  tiff.bitsPerSample = 8 * sizeof(Sample);
  tiff.imageWidth = static_cast<std::uint32_t>(width);
  tiff.imageLength = static_cast<std::uint32_t>(height);
  tiff.samplesPerPixel = static_cast<std::uint32_t>(planes);
  tiff.minSampleValue = static_cast<std::uint16_t>(minValue);
  tiff.maxSampleValue = static_cast<std::uint16_t>(maxValue);
  tiff.imageKind = planes == 1 ? JTIFF::kGrey8 : JTIFF::kRgb8;
  if (planes == 1) tiff.photometricInterpretation = 1;
  if (!tiff.openWrite(path) || !tiff.writeTags()) return false;
  bool written = false;
  if (planes == 1) {
    written = tiff.writeData(samples, totalBytes);
  } else {
    Sample *interleaved = interleaveRgb();
    written = interleaved != nullptr && tiff.writeData(interleaved, totalBytes);
    delete[] interleaved;
  }
  // The file is closed in every case; a failed flush counts as a failure.
  return tiff.close() && written;
}

template bool JImage<std::uint8_t>::writeTiff(const char *) const;
template bool JImage<std::int16_t>::writeTiff(const char *) const;
template bool JImage<std::int32_t>::writeTiff(const char *) const;
