/*
 * Converts, maps, reduces and averages 16-bit images in any of the three layouts, and passes them
 * to and from plane images. Operations check their arguments first and return an error before
 * touching samples. They then reach samples through a Walker, which turns the record's layout and
 * stride into three increments, or copy whole blocks where the two arrangements agree. Conversions
 * rewrite the destination's fields first, since allocation takes its size from them, and they
 * allocate only when the destination has no buffer.
 */
#include "OrvImageData.h"

#include <cstring>
#include <memory>
#include <new>

#include "IemMemMgr.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_image_data {

const char *const kOrvImageDataFile = "src/libStub.orvane/OrvImageData";

// The line comes in as an argument because __LINE__ expands where it is written; used in here, it
// would give the same line for every failure.
OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvImageDataFile, line);
}

std::string bandsText(std::int32_t nBands) {
  return "Source OrvImageData (nBands = " + std::to_string(nBands) + ") has less than one or more than three bands.";
}

// The sample at (x, y, b), by the record's increments.
struct Walker {
  // Buffer address and increments are copied at this point. A Walker must therefore be built after
  // the record's fields are set and its buffer is allocated.
  explicit Walker(const OrvImageData &record) : base(record.image), band(record.getBandIncrement()) {
    record.getIncrements(line, pixel);
  }
  // No bounds check, so the callers' loops must stay inside the image. For width 4, three bands,
  // pixel interleaved and no stride, (2, 1, 1) is at 2 * 3 + 1 * 12 + 1 * 1 = 19.
  orvPixel_t &at(std::int32_t x, std::int32_t y, std::int32_t b) const { return base[x * pixel + y * line + b * band]; }

  orvPixel_t *base;
  std::ptrdiff_t line = 0;
  std::ptrdiff_t pixel = 0;
  std::ptrdiff_t band;
};

// A rectangle's region (first column, last row, last column, first row),
// or the whole image.
struct Region {
  // Both ends are inclusive, hence the + 1. The rectangle {2, 9, 5, 6} gives x = 2, y = 6, width 5
  // - 2 + 1 = 4 and height 9 - 6 + 1 = 4.
  Region(const std::int32_t *rect, const OrvImageData &record)
      : x(rect ? rect[0] : 0), y(rect ? rect[3] : 0), width(rect ? rect[2] - rect[0] + 1 : record.width),
        height(rect ? rect[1] - rect[3] + 1 : record.height) {}
  std::int32_t x, y, width, height;
};

// Only the outer edges are tested. A reversed rectangle, say first column 5 and last column 2, can
// pass here; its Region then has width -2, which the caller has to reject.
bool outOfBounds(const std::int32_t *rect, const OrvImageData &record) {
  return rect != nullptr && (rect[0] < 0 || rect[3] < 0 || rect[2] >= record.width || rect[1] >= record.height);
}

// Clamps the index instead of failing: -3 reads entry 0 and 5000 reads entry 4095. The table must
// have all kLutSize entries.
orvPixel_t lookUp(const orvPixel_t *table, orvPixel_t sample) {
  const std::int32_t index = sample < 0 ? 0 : sample >= OrvImageData::kLutSize ? OrvImageData::kLutSize - 1 : sample;
  return table[index];
}

// Gives the destination the fields of a conversion of `source`.
void takeShape(OrvImageData &destination, const OrvImageData &source, OrvImageLayout layout, std::int32_t nBands,
               std::int32_t height) {
  // The image pointer is left alone. A destination that already has a buffer keeps it, so that
  // buffer must be large enough for the new shape.
  destination.metric = source.metric;
  destination.width = source.width;
  destination.height = height;
  destination.nBands = nBands;
  destination.bitsPerPixel = source.bitsPerPixel;
  destination.layout = layout;
  destination.packing = ORV_SINGLE_16;
  // The result is packed without gaps, whatever stride the source has.
  destination.lineStride = 0;
}

// A plane image of `nBands` planes over one block of height x width
// samples each.
IemTImage<short> planesOver(orvPixel_t *block, const OrvImageData &record, bool owns, IemMemMgr *manager) {
  // Room for three planes, so callers must refuse a larger nBands before coming here.
  short *planes[3] = {};
  const std::ptrdiff_t planeSize = static_cast<std::ptrdiff_t>(record.width) * record.height;
  // Plane b starts b * planeSize samples into the block, which fits only band-interleaved samples
  // without a stride.
  for (std::int32_t b = 0; b < record.nBands; ++b) planes[b] = block + b * planeSize;
  return IemTImage<short>(record.nBands, record.height, record.width, planes, owns, manager);
}

}  // namespace orv_image_data

using orv_image_data::fail;
using orv_image_data::kOrvImageDataFile;
using orv_image_data::Walker;

void OrvImageData::getIncrements(std::ptrdiff_t &line, std::ptrdiff_t &pixel) const {
  switch (layout) {
    case ORV_PIXEL_INTERLEAVED:
      pixel = nBands;
      // The stride is counted in samples and added once per line here. Width 4, three bands and
      // stride 2 give 4 * 3 + 2 = 14.
      line = static_cast<std::ptrdiff_t>(width) * nBands + lineStride;
      return;
    case ORV_LINE_INTERLEAVED:
      pixel = 1;
      // Each band's row carries its own stride, so a step to the next line passes nBands padded
      // rows: (4 + 2) * 3 = 18 for width 4, stride 2 and three bands.
      line = (static_cast<std::ptrdiff_t>(width) + lineStride) * nBands;
      return;
    default:
      pixel = 1;
      line = static_cast<std::ptrdiff_t>(width) + lineStride;
      return;
  }
}

std::ptrdiff_t OrvImageData::getBandIncrement() const {
  switch (layout) {
    case ORV_PIXEL_INTERLEAVED:
      return 1;
    case ORV_LINE_INTERLEAVED:
      return static_cast<std::ptrdiff_t>(width) + lineStride;
    default:
      // One whole plane, with the stride of each of its rows included.
      return (static_cast<std::ptrdiff_t>(width) + lineStride) * height;
  }
}

void OrvImageData::getPixelAddress(std::int32_t x, std::int32_t y, std::int32_t band, orvPixel_t *&address) const {
  // Cleared first, so every early return below leaves the caller with null.
  address = nullptr;
  if (image == nullptr || x < 0 || y < 0 || band < 0 || x >= width || y >= height || band >= nBands) return;
  address = &Walker(*this).at(x, y, band);
}

std::int64_t OrvImageData::bufferSamples() const {
  // The stride is counted for every band, which pixel interleaving does not need: width 4, stride
  // 2, three bands and height 2 give 36 samples, while that layout uses 28. The cast makes the
  // product 64 bits wide.
  return (static_cast<std::int64_t>(width) + lineStride) * nBands * height;
}

OrvErrorPtr OrvImageData::allocateMemory() {
  // Releasing first also sets the pointer to null, which is what the check below relies on when
  // the size test skips the allocation. The old buffer is gone even if the new one cannot be had.
  releaseMemory();
  const std::int64_t samples = bufferSamples();
  // A negative size, or one beyond what the address space can hold, is
  // exhausted memory as much as a failed allocation.
  if (samples >= 0 && static_cast<std::uint64_t>(samples) <= PTRDIFF_MAX / sizeof(orvPixel_t))
    image = new (std::nothrow) orvPixel_t[static_cast<std::size_t>(samples)];
  // Reached both by a refused size and by a failed new, which returns null here instead of
  // throwing. Zero samples are no failure, since a zero-length array still has an address.
  if (image == nullptr) return fail(202, "OrvImageData::allocateMemory", "Caught exception.", __LINE__);
  return orvNoError;
}

void OrvImageData::releaseMemory() {
  // Needs a buffer made with new[], or null. Only this record's pointer is reset; other copies of
  // the record keep the old address and must not use it.
  delete[] image;
  image = nullptr;
}

OrvErrorPtr OrvImageData::applyLut(const orvPixel_t *table0, const orvPixel_t *table1, const orvPixel_t *table2,
                                   OrvImageData &destination) {
  const char *const function = "OrvImageData::applyLut";
  if (nBands != 3) return fail(1, function, "Images must have 3 bands.", __LINE__);
  if (image == nullptr) return fail(1, function, "Image buffer is empty.", __LINE__);
  if (table0 == nullptr || table1 == nullptr || table2 == nullptr)
    return fail(1, function, "Look-up table is NULL.", __LINE__);
  // Working in place needs no shape checks. It is sound because each sample is read before its own
  // position is written and is not read again. Two separate records may differ in layout, since
  // each has its own Walker.
  if (&destination != this) {
    if (packing != destination.packing)
      return fail(1, function, "Source and destination have different packing.", __LINE__);
    if (width != destination.width || height != destination.height || destination.nBands != 3)
      return fail(1, function, "Source and destination are different sizes.", __LINE__);
  }
  if (destination.image == nullptr)
    if (OrvErrorPtr error = destination.allocateMemory(); error != orvNoError) return error;
  const orvPixel_t *const tables[3] = {table0, table1, table2};
  const Walker from(*this), to(destination);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      for (std::int32_t b = 0; b < 3; ++b) to.at(x, y, b) = orv_image_data::lookUp(tables[b], from.at(x, y, b));
  return orvNoError;
}

OrvErrorPtr OrvImageData::blockAverage(OrvImageData &destination, const std::int32_t *destinationRect,
                                       const std::int32_t *sourceRect) {
  const char *const function = "OrvImageData::blockAverage";
  // Averages written into the source could be read again as samples by later blocks.
  if (&destination == this)
    return fail(1, function, "The source and destination images can not be the same.", __LINE__);
  if (orv_image_data::outOfBounds(sourceRect, *this))
    return fail(1, function, "The source rectangle is out of bounds.", __LINE__);
  if (orv_image_data::outOfBounds(destinationRect, destination))
    return fail(1, function, "The destination rectangle is out of bounds.", __LINE__);
  if (packing != destination.packing)
    return fail(1, function, "Source and destination have different packing.", __LINE__);
  if (nBands != destination.nBands)
    return fail(1, function, "Source and destination have different number of bands.", __LINE__);
  const orv_image_data::Region from(sourceRect, *this), to(destinationRect, destination);
  // Reversed rectangles and empty images leave nothing to divide by.
  if (from.width <= 0 || from.height <= 0) return fail(1, function, "The source region is empty.", __LINE__);
  if (to.width <= 0 || to.height <= 0) return fail(1, function, "The destination region is empty.", __LINE__);
  if (image == nullptr) return fail(1, function, "Image buffer is empty.", __LINE__);
  // Source samples per destination sample in each direction: 6 columns into 2 give a factor of 3.
  const std::int32_t fx = from.width / to.width;
  const std::int32_t fy = from.height / to.height;
  // Multiplying back exposes a truncated division: 7 into 2 gives 3, and 3 * 2 is not 7. A source
  // smaller than the destination gives factor 0 and fails too, so count below is at least 1.
  if (fx * to.width != from.width) return fail(1, function, "The x scale factor is not an integer.", __LINE__);
  if (fy * to.height != from.height) return fail(1, function, "The y scale factor is not an integer.", __LINE__);
  if (destination.image == nullptr)
    if (OrvErrorPtr error = destination.allocateMemory(); error != orvNoError) return error;
  const Walker source(*this), target(destination);
  const std::int64_t count = static_cast<std::int64_t>(fx) * fy;
  for (std::int32_t b = 0; b < nBands; ++b)
    for (std::int32_t j = 0; j < to.height; ++j)
      for (std::int32_t i = 0; i < to.width; ++i) {
        // Summed in 64 bits, because a large block of 16-bit samples can exceed 32 bits.
        std::int64_t sum = 0;
        const std::int32_t left = from.x + i * fx, top = from.y + j * fy;
        for (std::int32_t y = top; y < top + fy; ++y)
          for (std::int32_t x = left; x < left + fx; ++x) sum += source.at(x, y, b);
        // Adding half the count rounds non-negative sums to nearest, ties upwards. For a 2 x 2
        // block, sum 5 gives 7 / 4 = 1 and sum 6 gives 8 / 4 = 2. Samples outside the destination
        // region are not written.
        target.at(to.x + i, to.y + j, b) = static_cast<orvPixel_t>((sum + count / 2) / count);
      }
  return orvNoError;
}

OrvErrorPtr OrvImageData::calcUspaceNeutral(OrvImageData &destination) {
  const char *const function = "OrvImageData::calcUspaceNeutral";
  if (image == nullptr) return fail(1, function, "Image buffer is empty.", __LINE__);
  if (nBands != 3) return fail(1, function, "Source image must have 3 bands.", __LINE__);
  if (destination.nBands != 1) return fail(1, function, "Destination image must have 1 bands", __LINE__);
  if (width != destination.width || height != destination.height)
    return fail(1, function, "Source and destination are different sizes.", __LINE__);
  // Unlike applyLut and blockAverage, this method does not allocate the destination; the caller
  // must have done so.
  if (destination.image == nullptr) return fail(1, function, "Destination image buffer is empty.", __LINE__);
  const Walker source(*this), target(destination);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x) {
      const std::int32_t sum = source.at(x, y, 0) + source.at(x, y, 1) + source.at(x, y, 2);
      // Adding 1 before dividing by 3 rounds non-negative sums to nearest: 4 gives 5 / 3 = 1, and
      // 5 gives 6 / 3 = 2. No ties can occur with three bands.
      target.at(x, y, 0) = static_cast<orvPixel_t>((sum + 1) / 3);
    }
  return orvNoError;
}

OrvErrorPtr OrvImageData::calcBandMeans(std::int16_t &mean0, std::int16_t &mean1, std::int16_t &mean2) {
  const char *const function = "OrvImageData::calcBandMeans";
  if (image == nullptr) return fail(1, function, "Image buffer is empty.", __LINE__);
  if (nBands != 3) return fail(1, function, "Source image must have 3 bands.", __LINE__);
  // Guards the division by the pixel count below.
  if (width <= 0 || height <= 0) return fail(1, function, "Image has no pixels.", __LINE__);
  const Walker source(*this);
  // A double holds whole numbers exactly up to 2^53, so adding up 16-bit samples loses nothing at
  // ordinary image sizes.
  double sums[3] = {};
  for (std::int32_t b = 0; b < 3; ++b)
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) sums[b] += source.at(x, y, b);
  const double scale = 1.0 / (static_cast<double>(width) * height);
  std::int16_t *const means[3] = {&mean0, &mean1, &mean2};
  // The casts truncate, so adding 0.5 rounds non-negative means to nearest: 10.4 gives 10 and 10.5
  // gives 11. The outputs are written only here, after all checks have passed.
  for (std::int32_t b = 0; b < 3; ++b) *means[b] = static_cast<std::int16_t>(static_cast<std::int32_t>(sums[b] * scale + 0.5));
  return orvNoError;
}

OrvErrorPtr OrvImageData::copyToBandInterleaved(OrvImageData &destination) {
  if (&destination == this)
    return fail(1, "OrvImageData::copyToBandInterleaved", "The source and destination images can not be the same.",
                __LINE__);
  if (image == nullptr) return fail(1, "OrvImageData::copyToBandInterleaved", "Image buffer is empty.", __LINE__);
  // Must come before the allocation, which reads the size from these fields.
  orv_image_data::takeShape(destination, *this, ORV_BAND_INTERLEAVED, nBands, height);
  if (destination.image == nullptr)
    if (OrvErrorPtr error = destination.allocateMemory(); error != orvNoError) return error;
  // With equal layout and no stride, both buffers hold the same sequence, so one block copy does
  // it. With a stride the source has gaps that the destination lacks, and the loop below closes
  // them.
  if (layout == ORV_BAND_INTERLEAVED && lineStride == 0) {
    std::memcpy(destination.image, image, static_cast<std::size_t>(bufferSamples()) * sizeof(orvPixel_t));
    return orvNoError;
  }
  const Walker source(*this), target(destination);
  for (std::int32_t b = 0; b < nBands; ++b)
    for (std::int32_t y = 0; y < height; ++y)
      for (std::int32_t x = 0; x < width; ++x) target.at(x, y, b) = source.at(x, y, b);
  return orvNoError;
}

OrvErrorPtr OrvImageData::copyToPixelInterleaved(OrvImageData &destination) {
  const char *const function = "OrvImageData::copyToPixelInterleaved";
  if (&destination == this)
    return fail(1, function, "The source and destination images can not be the same.", __LINE__);
  if (image == nullptr) return fail(1, function, "Image buffer is empty.", __LINE__);
  if (nBands != 3) return fail(1, function, "Source image must have 3 bands.", __LINE__);
  orv_image_data::takeShape(destination, *this, ORV_PIXEL_INTERLEAVED, 3, height);
  if (destination.image == nullptr)
    if (OrvErrorPtr error = destination.allocateMemory(); error != orvNoError) return error;
  const std::size_t lineSamples = static_cast<std::size_t>(width) * 3;
  if (layout == ORV_PIXEL_INTERLEAVED) {
    // Line by line, passing over the source's stride (one block without one).
    const std::size_t lines = lineStride == 0 ? 1 : static_cast<std::size_t>(height);
    // Destination lines are lineSamples apart, while source lines are farther apart by the stride.
    // For width 4 and stride 2 the copies start at 0, 12, 24 in the destination and at 0, 14, 28
    // in the source.
    const std::size_t samples = lineStride == 0 ? lineSamples * static_cast<std::size_t>(height) : lineSamples;
    for (std::size_t y = 0; y < lines; ++y)
      std::memcpy(destination.image + y * lineSamples, image + y * (lineSamples + static_cast<std::size_t>(lineStride)),
                  samples * sizeof(orvPixel_t));
    return orvNoError;
  }
  const Walker source(*this), target(destination);
  for (std::int32_t y = 0; y < height; ++y)
    for (std::int32_t x = 0; x < width; ++x)
      for (std::int32_t b = 0; b < 3; ++b) target.at(x, y, b) = source.at(x, y, b);
  return orvNoError;
}

OrvErrorPtr OrvImageData::copyRowPI(std::int32_t n, OrvImageData &destination) {
  const char *const function = "OrvImageData::copyRowPI";
  // Checked before the destination is reshaped, so a bad row number leaves it unchanged.
  if (n < 0 || n >= height) return fail(105, function, "Invalid row, n = '" + std::to_string(n) + "'.", __LINE__);
  if (&destination == this)
    return fail(1, function, "The source and destination images can not be the same.", __LINE__);
  if (image == nullptr) return fail(1, function, "Image buffer is empty.", __LINE__);
  if (nBands != 3) return fail(1, function, "Source image must have 3 bands.", __LINE__);
  // Height 1 makes the destination a single line; a buffer it already has needs room for only
  // width * 3 samples.
  orv_image_data::takeShape(destination, *this, ORV_PIXEL_INTERLEAVED, 3, 1);
  if (destination.image == nullptr)
    if (OrvErrorPtr error = destination.allocateMemory(); error != orvNoError) return error;
  const Walker source(*this);
  if (layout == ORV_PIXEL_INTERLEAVED) {
    // A pixel-interleaved row is one unbroken run, and the stride lies after it, so it is not
    // copied.
    std::memcpy(destination.image, &source.at(0, n, 0), static_cast<std::size_t>(width) * 3 * sizeof(orvPixel_t));
    return orvNoError;
  }
  for (std::int32_t x = 0; x < width; ++x)
    for (std::int32_t b = 0; b < 3; ++b) destination.image[3 * x + b] = source.at(x, n, b);
  return orvNoError;
}

OrvErrorPtr OrvImageData::shareFromIemImage(const IemTImage<short> &source) {
  const char *const function = "OrvImageData::shareFromIemImage";
  return orvGuard({function, kOrvImageDataFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (!source.isValid()) return fail(1, function, "rSrcImage is not valid.", __LINE__);
    const std::int32_t rows = source.getRows(), columns = source.getCols(), planes = source.getNumPlanes();
    // One buffer: plane after plane, row after row, whatever the flag says.
    bool contiguous = source.getBody()->getOwnsBlocks() || source.getBody()->getMemMgr() != nullptr;
    // Row r of plane b has to start (b * rows + r) * columns samples after this address. With 3
    // rows and 4 columns, row 2 of plane 1 belongs at (3 + 2) * 4 = 20. A gap or a plane stored
    // elsewhere fails the test.
    const short *const first = planes > 0 ? source.getTPlane(0).getData() : nullptr;
    for (std::int32_t b = 0; contiguous && b < planes; ++b)
      for (std::int32_t r = 0; contiguous && r < rows; ++r)
        contiguous = source.getTPlane(b).getRow(r) == first + (static_cast<std::ptrdiff_t>(b) * rows + r) * columns;
    if (!contiguous) return fail(1, function, "rSrcImage does not have contiguous planes.", __LINE__);
    // The fields change only from here on, so a refused plane image leaves the record as it was.
    metric = ORV_METRIC_UNKNOWN;
    layout = ORV_BAND_INTERLEAVED;
    packing = ORV_SINGLE_16;
    width = columns;
    height = rows;
    nBands = planes;
    bitsPerPixel = 12;
    lineStride = 0;
    // Replaces the pointer without releasing the former buffer, which stays the business of its
    // holder. The samples now belong to the plane image, so releaseMemory must not be called on
    // this record.
    image = source.getTPlane(0).getData();
    return orvNoError;
  });
}

OrvErrorPtr OrvImageData::copyToIemImage(IemTImage<short> &destination) {
  const char *const function = "OrvImageData::copyToIemImage";
  return orvGuard({function, kOrvImageDataFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (image == nullptr || width <= 0 || height <= 0) return fail(1, function, "OrvImageData is empty.", __LINE__);
    // planesOver can place three planes at most.
    if (nBands < 1 || nBands > 3) return fail(1, function, orv_image_data::bandsText(nBands), __LINE__);
    const std::size_t planeSize = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The plane image owns the block from here on (its first plane deletes it).
    orvPixel_t *block = new orvPixel_t[planeSize * static_cast<std::size_t>(nBands)];
    IemTImage<short> copy = orv_image_data::planesOver(block, *this, true, nullptr);
    const Walker source(*this);
    for (std::int32_t b = 0; b < nBands; ++b)
      for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
          block[static_cast<std::size_t>(b) * planeSize + static_cast<std::size_t>(y) * width + x] = source.at(x, y, b);
    // Assigned once the samples are filled in, so the error returns above leave the caller's image
    // alone.
    destination = copy;
    return orvNoError;
  });
}

OrvErrorPtr OrvImageData::shareToIemImage(IemTImage<short> &destination) {
  const char *const function = "OrvImageData::shareToIemImage";
  return orvGuard({function, kOrvImageDataFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (image == nullptr) return fail(1, function, "Source OrvImageData is empty.", __LINE__);
    // Only this layout keeps each band as one block, which a plane needs.
    if (layout != ORV_BAND_INTERLEAVED)
      return fail(1, function, "Source OrvImageData is not band interleaved.", __LINE__);
    if (nBands < 1 || nBands > 3) return fail(1, function, orv_image_data::bandsText(nBands), __LINE__);
    // The planes are placed one after the other without a stride.
    if (lineStride != 0) return fail(1, function, "Source OrvImageData has a line stride.", __LINE__);
    // Held by the unique_ptr until the plane image exists, so that an exception from planesOver
    // still deletes the manager.
    std::unique_ptr<IemMemMgr> manager(new IemMemMgr(IemMemMgr::kBorrow));
    IemTImage<short> shared = orv_image_data::planesOver(image, *this, true, manager.get());
    manager.release();  // the image data deletes it from here on
    destination = shared;
    return orvNoError;
  });
}

std::ostream &OrvImageData::print(std::ostream &stream, const OrvImageData &record) {
  // The names are indexed by enum value, so each list must keep the order of its enum in the
  // header, and the counts passed below must match the list lengths.
  static const char *const kMetrics[] = {"ORV_METRIC_UNKNOWN", "ORV_PD12", "ORV_RIM12", "ORV_ROM12"};
  static const char *const kLayouts[] = {"ORV_PIXEL_INTERLEAVED", "ORV_LINE_INTERLEAVED", "ORV_BAND_INTERLEAVED"};
  static const char *const kPackings[] = {"ORV_SINGLE_8", "ORV_SINGLE_16", "ORV_SINGLE_32", "ORV_PACKED_32"};
  const auto nameOf = [](const char *const *names, std::int32_t count, std::int32_t value) {
    return value >= 0 && value < count ? names[value] : "???";
  };
  stream << "    OrvImageData:\n"
         << "     metric = " << nameOf(kMetrics, 4, record.metric) << "\n"
         << "     layout = " << nameOf(kLayouts, 3, record.layout) << "\n"
         << "     packing = " << nameOf(kPackings, 4, record.packing) << "\n"
         << "     width = " << record.width << "\n"
         << "     height = " << record.height << "\n"
         << "     nBands = " << record.nBands << "\n"
         << "     bitsPerPixel = " << record.bitsPerPixel << "\n"
         << "     lineStride = " << record.lineStride << "\n"
         << "     image = " << (record.image != nullptr ? "NON-NULL" : "NULL") << "\n";
  return stream;
}
