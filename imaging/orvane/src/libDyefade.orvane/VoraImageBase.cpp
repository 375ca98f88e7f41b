/*
 * Sets up the size, depth and per-band arrays that the working images share. Each constructor runs
 * takeSource() first, because setMaxCodeAndLookups() sizes the arrays from the depth stored there.
 * The source is kept by pointer, not copied, so it has to outlive any use of it through the image.
 */
#include "VoraImageBase.h"

#include "OrvImageData.h"

void VoraImageBase::takeSource(const OrvImageData &image, std::int32_t rows, std::int32_t columns) {
  source = &image;
  height = rows;
  width = columns;
  bitDepth = static_cast<std::int16_t>(image.bitsPerPixel == 12 ? 16 : image.bitsPerPixel);
  bands = kBands;
  lookupBands = kBands;
}

void VoraImageBase::setMaxCodeAndLookups(bool lookupsWanted) {
  if (bitDepth == 8) maxCode = 255;
  // Depth 16 is taken to hold codes up to 4095, which makes 4096 entries a band.
  if (bitDepth == 16) maxCode = 4095;
  withLookups = lookupsWanted;
  if (!withLookups) return;
  const std::size_t entries = static_cast<std::size_t>(maxCode) + 1;
  // The arrays start zeroed, and a repeated call replaces the earlier ones along with their
  // counts.
  for (std::int32_t b = 0; b < lookupBands; ++b) lookups[b].reset(new std::int32_t[entries]());
}

VoraImageBase::VoraImageBase(const OrvImageData &image) {
  takeSource(image, image.height, image.width);
  // Plain texts, as the stages that catch them expect.
  if (width <= 0 || height <= 0) throw "Input image not valid.";
  if (bitDepth != 8 && bitDepth != 16) throw "Unsupported bit depth.";
}

VoraImageBase::VoraImageBase(const OrvImageData &image, bool, bool lookupsWanted) {
  takeSource(image, image.height, image.width);
  setMaxCodeAndLookups(lookupsWanted);
}

VoraImageBase::VoraImageBase(const OrvImageData &image, std::int32_t rows, std::int32_t columns,
                             bool lookupsWanted) {
  takeSource(image, rows, columns);
  setMaxCodeAndLookups(lookupsWanted);
}

VoraImageBase::~VoraImageBase() = default;
