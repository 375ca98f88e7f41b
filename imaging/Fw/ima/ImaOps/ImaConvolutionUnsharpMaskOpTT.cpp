/*
 * Turns each blurred sum b and its source sample x into a sharpened, clamped sample, in integer or
 * float arithmetic picked at compile time by A. The constructor fixes the bounds and builds the
 * tables, outputInfo judges the request, and genRect runs the separable passes with a lambda that
 * gets b and a pointer to x. A decides both which tables are built and how genRect casts the
 * untyped table pointers, so the two branches must stay paired.
 */
#include "ImaConvolutionUnsharpMaskOpTT.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <typeinfo>

#include "imaSeparablePasses.h"

// Limiting the bounds changes nothing for integer samples, which T already confines; for float a
// low of minus infinity becomes the lowest finite value and a high of infinity the largest.
template <class T, class A>
ImaConvolutionUnsharpMaskOpTT<T, A>::ImaConvolutionUnsharpMaskOpTT(const DroskSmartPtr<Ima2DImage> &image_,
                                                                   const ConstDroskSmartPtr<TscKernel> &kernel_,
                                                                   double gain_, bool enlarge_, bool copyEdges_,
                                                                   bool convolve_, T low_, T high_)
    : ImaConvolutionUnsharpMaskOp(image_, kernel_, gain_, enlarge_, copyEdges_, convolve_),
      low(std::max(low_, std::numeric_limits<T>::lowest())),
      high(std::min(high_, std::numeric_limits<T>::max())) {
  if constexpr (std::is_same_v<A, long>) {
    precision = ImaDataType(typeid(std::int32_t), sizeof(std::int32_t));
    buildIntegerTables();
    // findGainScale runs first, so scaledGain is read only after it succeeds; a rounding error
    // just above 16384 still passes.
    if (!findGainScale() || scaledGain > 16384.001) tablesUnusable = true;
  } else {
    precision = ImaDataType(typeid(float), sizeof(float));
    buildRealTables<float>();
  }
}

template <class T, class A>
ImaConvolutionUnsharpMaskOpTT<T, A>::~ImaConvolutionUnsharpMaskOpTT() = default;

template <class T, class A>
bool ImaConvolutionUnsharpMaskOpTT<T, A>::outputInfo(ImaOutputInfo &info, int) {
  return ImaConvolutionUnsharpMaskOp::outputInfo(info, ImaDataType(typeid(T), sizeof(T)), low > high);
}

template <class T, class A>
void ImaConvolutionUnsharpMaskOpTT<T, A>::genRect(ImaRectBuffer &buffer, int) {
  const Prepared prepared = ImaConvolutionSeparableOp::genRect(buffer);
  // A null output means there are no sums left to make.
  if (prepared.output.isNull()) return;
  const T lo = low, hi = high;
  if constexpr (std::is_same_v<A, long>) {
    const std::int64_t g = fixedPointGain(), rounding = gainRounding;
    const std::int32_t shift = gainShift;
    ima_separable_passes::fixedPointSums<T>(*prepared.source, *prepared.output, bandCount, kernelWidth, kernelHeight,
                                            static_cast<const std::int32_t *>(horizontalTable),
                                            static_cast<const std::int32_t *>(verticalTable), anchorX, anchorY,
                                            [&](std::int32_t b, const T *at) {
                                              // With G = 3, rounding 1 and shift 1 (a gain of
                                              // 1.5), x = 100 and b = 90 give 100 + (31 >> 1) =
                                              // 115.
                                              const std::int64_t x = static_cast<std::int64_t>(*at);
                                              // In 64 bits: a difference of a few 16-bit units times a gain of
                                              // up to 16384 may leave 32.
                                              const std::int64_t y = x + (((x - b) * g + rounding) >> shift);
                                              return y < lo ? lo : (y > hi ? hi : static_cast<T>(y));
                                            });
  } else {
    const float g = static_cast<float>(gain);
    ima_separable_passes::realSums<T, float, long double>(
        *prepared.source, *prepared.output, bandCount, kernelWidth, kernelHeight,
        static_cast<const float *>(horizontalTable), static_cast<const float *>(verticalTable), anchorX, anchorY,
        [&](long double b, const T *at) {
          const long double x = static_cast<long double>(*at);
          const float z = static_cast<float>(x + (x - b) * static_cast<long double>(g));
          if (z < static_cast<float>(lo)) return lo;
          if (z > static_cast<float>(hi)) return hi;
          if constexpr (std::numeric_limits<T>::is_integer) {
            // Not a number compares with neither bound.
            if (std::isnan(z)) return T(0);
            // z already lies between whole-number bounds here, so rounding cannot carry it outside
            // them or outside T.
            return static_cast<T>(std::nearbyint(z));
          } else {
            return static_cast<T>(z);
          }
        });
  }
}

// The member bodies are in this file, so a pair of types not listed here fails to link.
template class ImaConvolutionUnsharpMaskOpTT<unsigned char, long>;
template class ImaConvolutionUnsharpMaskOpTT<short, long>;
template class ImaConvolutionUnsharpMaskOpTT<unsigned char, float>;
template class ImaConvolutionUnsharpMaskOpTT<short, float>;
template class ImaConvolutionUnsharpMaskOpTT<float, float>;
