// The colour engine's analysis image: 16-bit samples of `nBands` bands in
// one of three layouts. A plain record of nine 32-bit words in the 32-bit
// build (the native library reads and writes it in guest memory), copied as
// a value: a copy is a view of the same buffer. A record never releases its
// buffer by itself; the holder of a buffer made by allocateMemory releases
// it with releaseMemory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "IemTImage.h"
#include "OrvError.h"

using orvPixel_t = std::int16_t;

enum OrvImageMetric : std::int32_t { ORV_METRIC_UNKNOWN = 0, ORV_PD12 = 1, ORV_RIM12 = 2, ORV_ROM12 = 3 };
enum OrvImageLayout : std::int32_t { ORV_PIXEL_INTERLEAVED = 0, ORV_LINE_INTERLEAVED = 1, ORV_BAND_INTERLEAVED = 2 };
enum OrvImagePacking : std::int32_t { ORV_SINGLE_8 = 0, ORV_SINGLE_16 = 1, ORV_SINGLE_32 = 2, ORV_PACKED_32 = 3 };

struct OrvImageData {
  // The look-up tables of applyLut cover the 12-bit sample range.
  static constexpr std::int32_t kLutSize = 4096;

  OrvImageData() = default;
  // The description of an image without samples; the arguments come in
  // another order than the fields.
  OrvImageData(std::int32_t width, std::int32_t height, std::int32_t nBands, std::int32_t bitsPerPixel,
               std::int32_t lineStride, OrvImageMetric metric, OrvImageLayout layout, OrvImagePacking packing)
      : metric(metric), layout(layout), packing(packing), width(width), height(height), nBands(nBands),
        bitsPerPixel(bitsPerPixel), lineStride(lineStride) {}
  // Every field in field order, as a braced list of the record gives them.
  OrvImageData(OrvImageMetric metric, OrvImageLayout layout, OrvImagePacking packing, std::int32_t width,
               std::int32_t height, std::int32_t nBands, std::int32_t bitsPerPixel, std::int32_t lineStride,
               orvPixel_t *image)
      : metric(metric), layout(layout), packing(packing), width(width), height(height), nBands(nBands),
        bitsPerPixel(bitsPerPixel), lineStride(lineStride), image(image) {}

  // In samples: (x, y, b) lies at image + x * pixel + y * line + b * band.
  void getIncrements(std::ptrdiff_t &line, std::ptrdiff_t &pixel) const;
  std::ptrdiff_t getBandIncrement() const;
  // Null outside the image.
  void getPixelAddress(std::int32_t x, std::int32_t y, std::int32_t band, orvPixel_t *&address) const;
  // (width + lineStride) * nBands * height samples, enough for every layout.
  std::int64_t bufferSamples() const;

  // Releases the present buffer first; 202 "Caught exception." when no new
  // one can be had (the record is then without a buffer).
  OrvErrorPtr allocateMemory();
  void releaseMemory();
  void releaseData() { releaseMemory(); }

  // destination band b = table b [source band b] for three bands; samples
  // outside the tables' 4096 entries take the nearest entry. The
  // destination may be the source.
  OrvErrorPtr applyLut(const orvPixel_t *table0, const orvPixel_t *table1, const orvPixel_t *table2,
                       OrvImageData &destination);
  // Whole-factor reduction of the source region into the destination
  // region (rectangles: first column, last row, last column, first row,
  // inclusive; null for the whole image). The caller sets the destination's
  // fields.
  OrvErrorPtr blockAverage(OrvImageData &destination, const std::int32_t *destinationRect,
                           const std::int32_t *sourceRect);
  // The one-band mean of three bands, into a destination with its buffer.
  OrvErrorPtr calcUspaceNeutral(OrvImageData &destination);
  OrvErrorPtr calcBandMeans(std::int16_t &mean0, std::int16_t &mean1, std::int16_t &mean2);
  OrvErrorPtr copyToBandInterleaved(OrvImageData &destination);
  OrvErrorPtr copyToPixelInterleaved(OrvImageData &destination);
  OrvErrorPtr copyRowPI(std::int32_t n, OrvImageData &destination);

  // The record points into the plane image, which must outlive it.
  OrvErrorPtr shareFromIemImage(const IemTImage<short> &source);
  // A new plane image that owns a copy of the samples.
  OrvErrorPtr copyToIemImage(IemTImage<short> &destination);
  // A plane image over this record's own buffer, which must outlive it.
  OrvErrorPtr shareToIemImage(IemTImage<short> &destination);

  // Ten lines: "    OrvImageData:" and one a field.
  static std::ostream &print(std::ostream &stream, const OrvImageData &record);

  OrvImageMetric metric = ORV_METRIC_UNKNOWN;
  OrvImageLayout layout = ORV_PIXEL_INTERLEAVED;
  OrvImagePacking packing = ORV_SINGLE_8;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t nBands = 0;
  std::int32_t bitsPerPixel = 0;
  std::int32_t lineStride = 0;
  orvPixel_t *image = nullptr;
};

#if defined(__i386__)
// The native library's word layout of the record.
static_assert(sizeof(OrvImageData) == 36, "nine 32-bit words");
static_assert(offsetof(OrvImageData, metric) == 0, "metric first");
static_assert(offsetof(OrvImageData, layout) == 4, "layout at 4");
static_assert(offsetof(OrvImageData, packing) == 8, "packing at 8");
static_assert(offsetof(OrvImageData, width) == 12, "width at 12");
static_assert(offsetof(OrvImageData, height) == 16, "height at 16");
static_assert(offsetof(OrvImageData, nBands) == 20, "nBands at 20");
static_assert(offsetof(OrvImageData, bitsPerPixel) == 24, "bitsPerPixel at 24");
static_assert(offsetof(OrvImageData, lineStride) == 28, "lineStride at 28");
static_assert(offsetof(OrvImageData, image) == 32, "the sample address last, at 32");
#endif
