/*
 * Applies an integer function to each sample of a plane, for the nine pairings of byte, short and
 * float. The public functions check validity, type and size first, then the input type picks
 * runFrom, the output type picks run, and run converts, calls the function and saturates.
 */
#include "applyPixelFunctor1.h"

#include <cfloat>

#include "IemError.h"
#include "IemTPlane.h"
#include "iemFormat.h"

namespace apply_pixel_functor1 {

template <class T>
T saturated(std::int32_t v);
template <>
unsigned char saturated<unsigned char>(std::int32_t v) {
  // For byte output a result of 300 is stored as 255 and -5 as 0, where a bare cast would wrap to
  // 44 and 251.
  return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v);
}
template <>
short saturated<short>(std::int32_t v) {
  return static_cast<short>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}
template <>
float saturated<float>(std::int32_t v) {
  // Every 32-bit integer lies within the finite float range.
  return static_cast<float>(v);
}

template <class T>
std::int32_t asInteger(T v) {
  return static_cast<std::int32_t>(v);
}
template <>
std::int32_t asInteger<float>(float v) {
  // A bare cast of a float beyond the 32-bit range is undefined in C++, so floats go through the
  // toolkit's truncation.
  return iemTruncateToInt32(v);
}

template <class A, class B>
void run(const IemPlane &in, IemPlane &out, sdPixelFunction f) {
  const IemTPlane<A> source(in);
  // Nothing is copied back to the output afterwards, so this typed plane has to share its samples.
  IemTPlane<B> target(out);
  for (std::int32_t i = 0; i < source.getRows(); ++i) {
    const A *from = source.getRow(i);
    B *to = target.getRow(i);
    for (std::int32_t j = 0; j < source.getCols(); ++j) to[j] = saturated<B>(f(asInteger<A>(from[j])));
  }
}

void checkType(const IemPlane &plane) {
  const IemType &type = plane.dataType();
  if (type != IemByte && type != IemShort && type != IemFloat)
    throw IemError(IemErrUnsupportedPixelType, iemFormat("applyPixelFunctor1: %s", type.getName()),
                   "sdSkinDetection", __LINE__);
}

// The last branch takes whatever is neither byte nor short as float, which holds only because
// checkType ran on the plane before.
template <class A>
void runFrom(const IemPlane &in, IemPlane &out, sdPixelFunction f) {
  if (out.dataType() == IemByte)
    run<A, unsigned char>(in, out, f);
  else if (out.dataType() == IemShort)
    run<A, short>(in, out, f);
  else
    run<A, float>(in, out, f);
}

}  // namespace apply_pixel_functor1

void applyPixelFunctor1(const IemPlane &in, IemPlane &out, sdPixelFunction f) {
  in.checkValid("applyPixelFunctor1");
  out.checkValid("applyPixelFunctor1");
  apply_pixel_functor1::checkType(in);
  apply_pixel_functor1::checkType(out);
  if (in.getRows() != out.getRows() || in.getCols() != out.getCols())
    throw IemError(IemErrDimensionMismatch, "applyPixelFunctor1", "sdSkinDetection", __LINE__);
  if (in.dataType() == IemByte)
    apply_pixel_functor1::runFrom<unsigned char>(in, out, f);
  else if (in.dataType() == IemShort)
    apply_pixel_functor1::runFrom<short>(in, out, f);
  else
    apply_pixel_functor1::runFrom<float>(in, out, f);
}

IemPlane applyPixelFunctor1(const IemPlane &in, sdPixelFunction f) {
  // These checks come before the allocation, because the new plane takes its type and size from
  // the input.
  in.checkValid("applyPixelFunctor1");
  apply_pixel_functor1::checkType(in);
  IemPlane out(in.dataType(), in.getRows(), in.getCols());
  applyPixelFunctor1(in, out, f);
  return out;
}
