// The pad kernel for samples of type T (unsigned char, short, unsigned
// short, float). Border samples take the constant (one for all bands, or
// one per band) or the input sample that the style maps them to; a request
// that lies wholly in the input is served by the input itself, sharing its
// tile when it can.
#pragma once

#include <cstdint>
#include <memory>

#include "ImaPadOp.h"

template <class T>
class ImaPadOpT : public ImaPadOp {
 public:
  // All four borders `pad` wide.
  ImaPadOpT(const DroskSmartPtr<Ima2DImage> &input, std::int32_t pad, Pad style, T value);
  ImaPadOpT(const DroskSmartPtr<Ima2DImage> &input, std::int32_t left, std::int32_t right, std::int32_t top,
            std::int32_t bottom, Pad style, T value);
  // One constant per band, adopted (allocated with new[]); the caller gives
  // at least as many as the input has bands.
  ImaPadOpT(const DroskSmartPtr<Ima2DImage> &input, std::int32_t left, std::int32_t right, std::int32_t top,
            std::int32_t bottom, Pad style, T *values);
  ~ImaPadOpT() override;

  // The base's description; then the input must hold T samples (603) and
  // the style must be one of the four this kernel fills (13).
  bool outputInfo(ImaOutputInfo &info, int n) override;
  // The buffer's rectangle is in output coordinates.
  void genRect(ImaRectBuffer &buffer, int n) override;

  // The input coordinate that output coordinate k - border reads under the
  // style, for an input side of n samples. MIRROR reflects about 0 and
  // n - 1 without repeating the edge (period 2n - 2); a side of one sample
  // has nothing to mirror and is extended.
  static std::int32_t mapCoordinate(std::int32_t style, std::int32_t k, std::int32_t n);

 private:
  // Fills one border part of the request (output coordinates).
  void fillPart(ImaRectBuffer &buffer, const ImaRect &part);

  T value;
  std::unique_ptr<T[]> bandValues;
};
