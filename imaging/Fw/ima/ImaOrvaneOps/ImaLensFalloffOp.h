// The lens falloff kernel: compensates the darkening of an image towards
// its corners (falloff by the cos^4 law). Every sample gets a correction
// that grows with the pixel's distance from the image centre, scale times
// the decades of light lost there, and is capped at maximum. The focal
// distance is chosen so that the corners lose `stops` stops.
//
// All transcendental work is done when the kernel is made: one correction
// per integer distance, and a table of integer distances by horizontal and
// vertical offset. Kernels whose half-dimensions are at most 1024 along
// the longer axis and 512 along the shorter share one process-wide
// distance table per sample type, made once under its lock.
#pragma once

#include <cstdint>
#include <vector>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"

template <class T>
class ImaLensFalloffOp : public ImaImageOp {
 public:
  ImaLensFalloffOp(const DroskSmartPtr<Ima2DImage> &image, std::int32_t scale, std::int32_t maximum, float stops);
  ~ImaLensFalloffOp() override;

  // The input's description; false when its samples are not T, 719 for a
  // negative scale or stops.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

  // The focal distance in pixels (at least 1) and the correction by
  // integer distance; empty when nothing is corrected.
  std::int64_t getFocalDistance() const { return focal; }
  const std::vector<std::int32_t> &getFalloff() const { return falloff; }
  // Whether the distance table is the process-wide one.
  bool sharesDistances() const { return distances == shared; }
  // The integer distance from the centre of offset (dx, dy).
  std::int32_t distance(std::int32_t dx, std::int32_t dy) const;

 private:
  DroskSmartPtr<Ima2DImage> image;
  std::int32_t halfHeight = 0, halfWidth = 0;
  std::int32_t scale, maximum;
  float stops;
  std::int64_t focal = 0;
  std::vector<std::int32_t> falloff;
  // Row i, column j holds trunc(sqrt(i^2 + j^2)); rows run along the
  // shorter half-axis. 32-bit entries: a private table serves any size.
  std::vector<std::int32_t> own;
  const std::int32_t *distances = nullptr;
  const std::int32_t *shared = nullptr;
  std::int32_t rowLength = 0, rowCount = 0;
};

extern template class ImaLensFalloffOp<unsigned char>;
extern template class ImaLensFalloffOp<short>;
extern template class ImaLensFalloffOp<float>;
