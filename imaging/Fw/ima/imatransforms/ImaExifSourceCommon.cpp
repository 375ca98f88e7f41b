/*
 * Lists the sizes an open Exif JPEG can be read at and decodes one of them straight into the
 * caller's buffer. makeCoordSpace fills the resolution list through the library handle and
 * makeColorSpace settles the band count and band codes; readTile depends on both, so they have to
 * run first. A position in the list carries meaning: 0 to 3 are decoding scales, later ones the
 * thumbnail or the extended image. The two make methods store a foreseen failure with defer and
 * return null, while readTile throws.
 */
#include "ImaExifSourceCommon.h"

#include <string>

#include "DroskEnv.h"
#include "ExifTagEntry.h"
#include "ImaColorSpaceFamily.h"
#include "ImaError.h"
#include "ImaUnits.h"
#include "ImaValue.h"
#include "NIFExif.h"

namespace ima_exif_source_common {

const char *const kImaExifSourceCommonFile = "ImaExifSourceCommon";

// A factor's position here is also its index in the resolution list: index 2 stands for factor 4.
// readTile uses the same index to pick the factor again, so the order and the count of four must
// match its test for a scale.
const int kSampleFactors[] = {1, 2, 4, 8};

void resetDescriptor(NIFImageDesc &desc) { desc = NIFImageDesc(); }

// The interoperability index of the file says Adobe RGB.
bool interoperabilityIsAdobe(NIFExifHandle &handle) {
  ExifTagEntry index;
  if (NIFEXIF_GetTag(&handle, 3, 1, &index) != kNifOk) return false;
  const auto *text = static_cast<const char *>(index.value);
  // The count is tested before the characters are read, so a short value is not read past its end
  // and no terminator is needed.
  const bool adobe = text != nullptr && index.count >= 3 && text[0] == 'R' && text[1] == '0' && text[2] == '3';
  // Released after the comparison, because text points into this value.
  ExifTagEntry::releaseValue(index.value);
  return adobe;
}

}  // namespace ima_exif_source_common

using ima_exif_source_common::kImaExifSourceCommonFile;

// Until a file says otherwise the source counts as three 8-bit components of colour kind 1, which
// makeColorSpace turns into RGB.
ImaExifSourceCommon::ImaExifSourceCommon() {
  info.components = 3;
  info.bitsPerSample = 8;
  info.colorKind = 1;
  ima_exif_source_common::resetDescriptor(descriptor);
}

// Members not listed take their defaults, among them no bands and an empty resolution list.
// readTile on a copy therefore refuses each size until makeCoordSpace and makeColorSpace have run
// on it.
ImaExifSourceCommon::ImaExifSourceCommon(const ImaExifSourceCommon &other)
    : info(other.info),
      deferredCode(other.deferredCode),
      deferredText(other.deferredText),
      ignoreMetadata(other.ignoreMetadata),
      validationFlags(other.validationFlags),
      fileColorKind(other.fileColorKind) {
  ima_exif_source_common::resetDescriptor(descriptor);
}

ImaExifSourceCommon::~ImaExifSourceCommon() = default;

// One error is held at a time; a second call replaces the first.
void ImaExifSourceCommon::defer(std::int32_t code, const std::string &text) {
  deferredCode = code;
  deferredText = text;
}

ConstDroskSmartPtr<ImaXyCoordSpace> ImaExifSourceCommon::makeCoordSpace() {
  // Starting from nothing lets the method run again for another file without old indices pointing
  // into the new list.
  resolutions.clear();
  thumbnailResolution = extendedResolution = -1;
  for (const int factor : ima_exif_source_common::kSampleFactors) {
    unsigned width = 0;
    unsigned height = 0;
    // The call sets the factor on the handle as well as giving the size, so the loop ends with 8
    // set. readTile has to set its own factor before it decodes.
    const int status = NIFEXIF_SetJPEGReadSampleFactor(&handle, factor, &width, &height);
    if (status != kNifOk) {
      // A partly filled list would let readTile accept the scales found before the failure.
      resolutions.clear();
      defer(130, "Error returned from NIFEXIF_SetJPEGReadSampleFactor... NIF error = " + std::to_string(status));
      return ConstDroskSmartPtr<ImaXyCoordSpace>();
    }
    resolutions.emplace_back(width, height);
  }
  if (!DroskEnv::disableThumbnail()) {
    NIFThumbnailSize size;
    bool present = false;
    bool isJpeg = false;
    int jpegSize = 0;
    // A thumbnail of no pixels (a damaged file) is no image to offer.
    if (NIFEXIF_GetThumbnailInfo(&handle, &size, &present, &isJpeg, &jpegSize) == kNifOk && present &&
        size.width > 0 && size.height > 0) {
      // Taken before the entry is added, so it is the new entry's own index: 4 after the four
      // scales.
      thumbnailResolution = static_cast<std::int32_t>(resolutions.size());
      resolutions.emplace_back(size.width, size.height);
    }
  }
  unsigned extended[2] = {};
  bool valid = false;
  // A failed query or an empty size just leaves the extended image out. When present its index is
  // 4, or 5 after a thumbnail.
  if (NIFEXIF_GetExtendedImageInfo(&handle, extended, &valid) == kNifOk && valid && extended[0] > 0 &&
      extended[1] > 0) {
    extendedResolution = static_cast<std::int32_t>(resolutions.size());
    resolutions.emplace_back(extended[0], extended[1]);
  }
  const DroskSmartPtr<ImaXyCoordSpace> space(new ImaXyCoordSpace(ImaValue(static_cast<std::int32_t>(info.width), IMA_UNIT_ARBITRARY),
                                                                  ImaValue(static_cast<std::int32_t>(info.height), IMA_UNIT_ARBITRARY)));
  // A thumbnail of a scale's size is one entry of the space; the source's
  // own list keeps both, and the read search tells them apart.
  for (const auto &size : resolutions)
    if (size.first > 0 && size.second > 0 && !space->isResolutionSupported(size.first, size.second))
      space->addResolution(size.first, size.second);
  space->selectResolutionByPixels(info.width, info.height);
  return ConstDroskSmartPtr<ImaXyCoordSpace>(space.get());
}

ConstDroskSmartPtr<ImaColorSpace> ImaExifSourceCommon::makeColorSpace() {
  // Kind 3 yields one band, so a source with several components is refused here instead of being
  // reduced. Only the low 16 bits of the count are looked at, as a signed number.
  if (info.colorKind == 3 && static_cast<std::int16_t>(info.components) > 1) {
    defer(133, "Cannot Read 1 channel from multichannel source");
    return ConstDroskSmartPtr<ImaColorSpace>();
  }
  // Code of the first band, with the others following on: kinds 1 and 4 use 3, 4 and 5.
  std::int32_t firstCode = 3;
  ImaColorSpace *made = nullptr;
  switch (info.colorKind) {
    case 0:
      firstCode = 23;
      made = new ImaYCbCrColorSpace(0, 255);
      break;
    case 1:
      made = new ImaRGBColorSpace(0, 255);
      break;
    case 3:
      firstCode = 6;
      made = new ImaLumColorSpace(0, 255);
      break;
    case 4:
      made = ima_exif_source_common::interoperabilityIsAdobe(handle)
                 ? static_cast<ImaColorSpace *>(new ImaAdobeSRGBColorSpace(0, 255))
                 : static_cast<ImaColorSpace *>(new ImaRGBColorSpace(0, 255));
      break;
    // Thrown before bands and the descriptor are touched, so they keep their former values.
    default:
      throw ImaError(133, "Unknown or invalid color space id from Exif file: " + std::to_string(info.colorKind),
                     kImaExifSourceCommonFile, __LINE__);
  }
  bands = info.colorKind == 3 ? 1 : 3;
  // All four entries are written, so no code from an earlier call stays behind. Kind 0 gives 23,
  // 24, 25 and unused; kind 3 gives 6 and three unused.
  for (std::int32_t k = 0; k < 4; ++k) descriptor.bands[k].code = k < bands ? firstCode + k : kNifUnusedBand;
  descriptor.bandCount = static_cast<std::uint32_t>(bands);
  return ConstDroskSmartPtr<ImaColorSpace>(made);
}

void ImaExifSourceCommon::readTile(std::uint8_t *data, std::int32_t width, std::int32_t height,
                                   std::int32_t pixelStride, std::int32_t lineStride) {
  std::int32_t index = static_cast<std::int32_t>(resolutions.size()) - 1;
  // The comparison is made in 64 bits, so a negative width or height cannot match a large unsigned
  // size. With scales ending in 160x120 at index 2 and a thumbnail of 160x120 at index 4, a
  // request for that size stops at 4.
  while (index >= 0 && (static_cast<std::int64_t>(resolutions[static_cast<std::size_t>(index)].first) != width ||
                        static_cast<std::int64_t>(resolutions[static_cast<std::size_t>(index)].second) != height))
    --index;
  if (index < 0)
    throw ImaError(3, "Unsupported resolution requested: " + std::to_string(width) + "x" + std::to_string(height),
                   kImaExifSourceCommonFile, __LINE__);
  // The library writes whole rows of `bands` samples a pixel: a buffer laid
  // out otherwise would be written past.
  if (data == nullptr || pixelStride != bands || lineStride < static_cast<std::int64_t>(bands) * width)
    throw ImaError(130, "Error reading Exif file: the buffer is not laid out as the source's output",
                   kImaExifSourceCommonFile, __LINE__);
  // The handle may hold another factor, so it is set again. The size it reports must equal the
  // requested one, as the buffer was measured against the request and a larger output would not
  // fit.
  if (index < 4) {
    unsigned w = 0;
    unsigned h = 0;
    const int status = NIFEXIF_SetJPEGReadSampleFactor(&handle, ima_exif_source_common::kSampleFactors[index], &w, &h);
    if (status != kNifOk || static_cast<std::int64_t>(w) != width || static_cast<std::int64_t>(h) != height)
      throw ImaError(3, "Ima resolution (" + std::to_string(width) + "x" + std::to_string(height) +
                            ") is out of sync with Exif resolution (" + std::to_string(w) + "x" + std::to_string(h) +
                            ").",
                     kImaExifSourceCommonFile, __LINE__);
  }
  if (DroskEnv::isIntelMmx() && !DroskEnv::optimization()) NIFEXIF_DisableMMX(&handle);
  descriptor.width = static_cast<std::uint32_t>(width);
  descriptor.height = static_cast<std::uint32_t>(height);
  // The bands are interleaved in one buffer: with three bands, band 2 starts at data + 2 and its
  // next sample is at data + 5. The limit of 4 keeps k inside the descriptor's array.
  for (std::int32_t k = 0; k < bands && k < 4; ++k) {
    NIFBandDesc &band = descriptor.bands[k];
    band.hSubsampling = band.vSubsampling = 1;
    band.pixelStride = static_cast<std::uint32_t>(bands);
    band.data = data + k;
    band.lineStride = lineStride;
  }
  int status = kNifOk;
  // An absent thumbnail or extended image has index -1, which cannot match here because index is
  // at least 0.
  if (index == thumbnailResolution) {
    NIFThumbnailSize size;
    bool present = false;
    bool isJpeg = false;
    int jpegSize = 0;
    status = NIFEXIF_GetThumbnailInfo(&handle, &size, &present, &isJpeg, &jpegSize);
    if (status == kNifOk) status = NIFEXIF_ReadThumbnail(&handle, &descriptor);
  } else if (index == extendedResolution) {
    status = NIFEXIF_ReadExtendedImage(&handle, &descriptor);
  } else {
    short read = 0;
    short done = 0;
    status = NIFEXIF_ReadScanLines(&handle, &descriptor, height, &read, &done);
  }
  if (status != kNifOk)
    throw ImaError(130, "Error reading Exif file NIFStatus = " + std::to_string(status), kImaExifSourceCommonFile,
                   __LINE__);
}
