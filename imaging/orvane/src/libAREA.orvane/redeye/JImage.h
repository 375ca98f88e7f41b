// The red-eye engine's own plain image: planes of 8, 16 or 32-bit samples in
// one block, plane after plane, row after row, addressed from 1 (column,
// row, plane). The engine converts a picture once into such a record and
// does all its detection and correction work on it.
//
// The 1-based addressing is computed by index helpers on the block itself;
// no table points before the block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>

#include "RE_RowTable.h"

template <class T>
class IemTImage;

template <class Sample>
class JImage {
 public:
  using SampleType = Sample;
  static constexpr std::size_t kNameLength = 256;

  JImage() { clear(); }
  // A copy in the manner of `assign`: an owned block is duplicated, a
  // borrowed one is shared.
  JImage(const JImage &other);
  JImage &operator=(const JImage &other) { return assign(other); }
  ~JImage() { release(); }

  // Every field back to its empty state; the block is not freed (release
  // does that).
  void clear();
  // Derived sizes, the block (unless `samples` was preset by the caller) and
  // the 8 zero bytes after it; the result is in `status`.
  void allocate();
  // Frees the block only when owned, then clears.
  void release();
  static void releaseThunk(JImage *image) { image->release(); }

  // A new image with minimum 0 and the given maximum, or null.
  static JImage *create(const char *name, std::int32_t width, std::int32_t height, std::int32_t planes,
                        std::int32_t maxValue);
  // Sizes a cleared record (keeping its minimum) and allocates.
  void setSize(const char *name, std::int16_t width, std::int16_t height, std::int16_t planes, std::int32_t maxValue);
  // As setSize on a fresh record with the cleared range (maximum 255).
  void setSize(const char *name, std::int16_t width, std::int16_t height, std::int16_t planes);
  // Binds an outside block; the record never frees it.
  void wrap(const char *name, Sample *block, std::int16_t width, std::int16_t height, std::int16_t planes,
            std::int32_t maxValue);

  Sample *sampleAt(std::int32_t x, std::int32_t y, std::int32_t plane) const {
    return samples + indexOf(x, y, plane);
  }
  Sample &at(std::int32_t x, std::int32_t y, std::int32_t plane = 1) const { return *sampleAt(x, y, plane); }
  // First sample of row y of plane p.
  Sample *row(std::int32_t y, std::int32_t plane = 1) const { return sampleAt(1, y, plane); }
  Sample *plane(std::int32_t p) const { return sampleAt(1, 1, p); }
  std::ptrdiff_t indexOf(std::int32_t x, std::int32_t y, std::int32_t plane) const {
    return static_cast<std::ptrdiff_t>(plane - 1) * planeSamples + static_cast<std::ptrdiff_t>(y - 1) * width + (x - 1);
  }
  // Entry r of the row-offset table: (r - 1) x width.
  std::int32_t rowOffset(std::int32_t r) const { return (r - 1) * width; }

  std::int32_t isRowInRange(std::int32_t y) const { return (y >= 1 && y <= height) ? 1 : 0; }
  bool isInside(std::int32_t x, std::int32_t y) const { return x >= 1 && x <= width && y >= 1 && y <= height; }
  bool isUsable() const { return status == 0 && samples != nullptr; }

  // 0 and totalBytes copied when the sizes agree; -1 and nothing copied
  // otherwise.
  std::int32_t copySamples(const JImage &other);
  JImage &assign(const JImage &other);
  // For a 3-plane image a new block (delete[]) of totalSamples values with
  // the planes interleaved pixel by pixel; null otherwise.
  Sample *interleaveRgb() const;
  std::int32_t writeSamples(std::ostream &stream) const;
  // 1- or 3-plane 8 or 16-bit images as a baseline TIFF file.
  bool writeTiff(const char *path) const;

  // Whole-image operations of the work stages.
  void zeroSamples();
  void fill(Sample value);
  JImage *clone() const;
  void binarise(Sample value);
  // The same over plane 1 alone, eight 8-bit samples at a time (the fast
  // form for one-plane masks).
  void binariseFast(Sample value);
  bool rowHas(Sample value, std::int32_t step, std::int32_t y, std::int32_t plane) const;
  bool columnHas(Sample value, std::int32_t step, std::int32_t x, std::int32_t plane) const;
  void replaceValue(Sample from, Sample to, std::int32_t plane);

  // About f times smaller, every plane, same maximum: f = 1 a copy, 2 and 3
  // their block means, other whole factors across then down, a factor with
  // a fraction by its whole part. Null on failure or for f < 1.
  JImage *reduce(double f) const;
  JImage *reduce2() const;
  JImage *reduce3() const;
  JImage *reduceN(std::int32_t n) const;
  JImage *reduceReal(std::int32_t g) const;
  // n times wider and higher, each sample an n x n block.
  JImage *enlargeN(std::int32_t n) const;
  // Each label value in a colour drawn from the runtime's generator: a
  // 3-plane 8-bit image for debug files. Values outside 0..maximum black.
  JImage<std::uint8_t> *pseudoColor() const;
  // Every sample v of the plane becomes the low 16 bits of cell
  // (row, clamp(v, lower, upper)); -1 and no change for a row not in the
  // table, else 0.
  std::int32_t mapThroughRow(const RE_RowTable<std::int32_t> &table, std::int32_t row, std::int32_t plane);

  // The eye templates' geometry: a bilinear resize to W x H (separable,
  // rows first), a margin of `fill` (negative left and top widen the image),
  // a left-right mirror in place, a bilinear turn in place about (cx, cy)
  // by `angle` radians. resize and pad give null when out of memory, mirror
  // and rotate -1.
  JImage *resize(std::int32_t newWidth, std::int32_t newHeight) const;
  JImage *pad(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom, Sample fill) const;
  std::int32_t mirror();
  std::int32_t rotate(double cx, double cy, double angle);
  // The plane's samples interpolated at (x, y); 0 unless the four
  // neighbours lie inside.
  std::int32_t bilinearAt(double x, double y, std::int32_t plane) const;
  // The image of a TIFF file, its samples per pixel as planes; false when
  // the file cannot be read as one or the image cannot be sized.
  bool readTiff(const char *path);

  // A plane toolkit image whose rows are this image's own samples.
  IemTImage<short> asIemImage() const;
  // A one-plane toolkit image copied row by row; null for more planes.
  static JImage *fromIemImage(const IemTImage<short> &image, std::int32_t maxValue);
  // Any toolkit image copied with maximum 3000 (debug images).
  static JImage *fromIemImageDebug(const IemTImage<short> &image);

  // The window at (x, y) of that size, clipped to the image, named
  // "Cut Image"; into 8 or 16-bit samples.
  template <class Out>
  JImage<Out> *cut(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) const;
  // The source at (x, y), clipped, every plane; samples equal to skip are
  // left out. -1 when this image has fewer planes than the source.
  std::int32_t paste(std::int32_t x, std::int32_t y, const JImage<std::int16_t> &source, std::int32_t skip);
  // One plane of the source into one plane of this image at (x, y),
  // clipped.
  void blit(std::int32_t x, std::int32_t y, std::int32_t plane, const JImage &source, std::int32_t sourcePlane);
  // A one-plane image with the plane in its interior and its edges
  // repeated into the margins (given as -left, right, -top, bottom).
  JImage *padPlane(std::int32_t minusLeft, std::int32_t right, std::int32_t minusTop, std::int32_t bottom,
                   std::int32_t plane) const;
  // Rectangle maximum / minimum of a plane, in place, the outside counting
  // as 0 / the maximum value. Nonzero when nothing was done.
  std::int32_t dilate(std::int32_t w, std::int32_t h, std::int32_t plane);
  std::int32_t erode(std::int32_t w, std::int32_t h, std::int32_t plane);
  std::int32_t dilate3x3(std::int32_t plane) { return dilate(3, 3, plane); }
  std::int32_t erode3x3(std::int32_t plane) { return erode(3, 3, plane); }
  // Dilation, then erosion when the dilation was done.
  std::int32_t close(std::int32_t w, std::int32_t h, std::int32_t plane);
  // A cross of half-length L and thickness t centred on (x, y) in planes 1
  // to 3; any colour component -1 inverts the pixels instead.
  void Draw_Crosshair(std::int32_t x, std::int32_t y, std::int16_t L, std::int16_t t, std::int16_t R, std::int16_t G,
                      std::int16_t B);

  char name[kNameLength + 1];
  Sample *samples;
  std::int16_t width, height, planes;
  std::int32_t minValue, maxValue, levels;
  std::int32_t planeSamples, totalSamples;
  std::uint32_t lineBytes, planeBytes, totalBytes;
  std::uint8_t ownsSamples;
  std::int32_t status;

 private:
  void setName(const char *text);
};

using JImage8 = JImage<std::uint8_t>;
using JImage16 = JImage<std::int16_t>;
using JImage32 = JImage<std::int32_t>;

// The plane toolkit conversions exist for 16-bit samples only.
template <>
IemTImage<short> JImage<std::int16_t>::asIemImage() const;
template <>
JImage16 *JImage<std::int16_t>::fromIemImage(const IemTImage<short> &image, std::int32_t maxValue);
template <>
JImage16 *JImage<std::int16_t>::fromIemImageDebug(const IemTImage<short> &image);

extern template class JImage<std::uint8_t>;
extern template class JImage<std::int16_t>;
extern template class JImage<std::int32_t>;

// Status values of the record.
constexpr std::int32_t kJImageOutOfMemory = -1;
constexpr std::int32_t kJImageBadSize = -3;
