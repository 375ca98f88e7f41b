// The records and statuses shared by the Exif library's handle functions
// and its file objects.
#pragma once

#include <cstdint>

class NIFJpegFile;

// Statuses of the handle functions; the parser's negative statuses and the
// FlashPix manager's are passed on as they come.
constexpr int kNifOk = 0;
constexpr int kNifEncodeError = 2;
constexpr int kNifNoMemory = 7;
constexpr int kNifFailed = 19;
constexpr int kNifReadOnly = 70;
constexpr int kNifNotAvailable = 4000;
constexpr int kNifNotJpeg = 4001;
constexpr int kNifNoThumbnail = 4002;
constexpr int kNifThumbnailTooLarge = 4003;
constexpr int kNifSegmentFull = 4004;

// The band code of a band not in use.
constexpr std::int32_t kNifUnusedBand = 26;

struct NIFImageInfo {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint16_t components = 0;
  std::uint16_t bitsPerSample = 8;
  // 1 normal, 3 one component, 4 uncalibrated colour space.
  std::uint32_t colorKind = 0;
};

struct NIFBandDesc {
  std::int32_t code = kNifUnusedBand;
  std::uint32_t offset = 0;
  std::uint32_t hSubsampling = 1;
  std::uint32_t vSubsampling = 1;
  std::uint32_t pixelStride = 0;
  std::int32_t lineStride = 0;
  unsigned char *data = nullptr;
};

// Pixels are read and written interleaved through the first band.
struct NIFImageDesc {
  std::uint32_t bandCount = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t flag = 0;
  NIFBandDesc bands[4];
};

struct NIFThumbnailSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t components = 0;
};

// Owned by the caller; the library fills and clears `object` only.
struct NIFExifHandle {
  NIFJpegFile *object = nullptr;
  std::uint8_t isExif = 0;
  std::int32_t mode = 0;
  std::int32_t useIJL = 0;
  // 0 refuse metadata reads, 1 allow them, 2 refuse them after a failed check.
  std::int32_t validation = 1;
};
