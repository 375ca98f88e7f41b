// What an Exif JPEG source keeps of its open file: the Exif library's
// handle, the image information and pixel descriptor of the reads, an
// error found outside the set-up, the resolutions the file offers (the
// main image at 1, 1/2, 1/4 and 1/8 scale, then the thumbnail and the
// extended image when the file has them), and the metadata accessor made
// on the handle.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "DroskSmartPtr.h"
#include "ImaColorSpace.h"
#include "ImaXyCoordSpace.h"
#include "NIFExifTypes.h"
#include "PmtAccessor.h"
#include "ZnSmartPtr.h"

class ImaExifSourceCommon {
 public:
  ImaExifSourceCommon();
  // The image information, the deferred error and the metadata settings;
  // the copy starts closed with a fresh handle and descriptor.
  ImaExifSourceCommon(const ImaExifSourceCommon &other);
  ImaExifSourceCommon &operator=(const ImaExifSourceCommon &) = delete;
  virtual ~ImaExifSourceCommon();

  // Reads the whole image whose size is the buffer's: the search runs from
  // the last resolution, so a thumbnail of a decoding scale's size is read
  // as the thumbnail. ImaError 3 for a size the file does not offer, 130
  // for a read that fails or a buffer laid out otherwise than the output.
  virtual void readTile(std::uint8_t *data, std::int32_t width, std::int32_t height, std::int32_t pixelStride,
                        std::int32_t lineStride);

  NIFExifHandle handle;
  NIFImageInfo info;
  NIFImageDesc descriptor;
  std::int32_t deferredCode = 0;
  std::string deferredText;
  bool open = false;
  ZnSmartPtr<PmtAccessor> accessor;
  std::int32_t bands = 0;
  bool ignoreMetadata = false;
  std::uint32_t validationFlags = 0;
  std::int32_t thumbnailResolution = -1;
  std::int32_t extendedResolution = -1;

 protected:
  void defer(std::int32_t code, const std::string &text);
  // The four scales, then thumbnail and extended image; null (the error
  // deferred) when the library refuses a scale.
  ConstDroskSmartPtr<ImaXyCoordSpace> makeCoordSpace();
  // The colour kind's colour space, band codes and band count; null (the
  // error deferred) for one band asked of several. ImaError 133 for an
  // unknown kind.
  ConstDroskSmartPtr<ImaColorSpace> makeColorSpace();

  // The colour kind the file gave, kept apart from the one "color_space"
  // may set, so that clearing the attribute brings the file's back.
  std::uint32_t fileColorKind = 1;

 private:
  // Pixel sizes of the coordinate space's resolutions, in index order.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> resolutions;
};
