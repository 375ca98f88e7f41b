/*
 * Computes each output sample as one sum over the kernel's non-zero taps, read directly from the
 * input window. genRect takes the lock, prepares the rectangles, brings the tap offsets in line
 * with the input strides, and then loops over bands, lines and pixels. That order matters, because
 * the offsets belong to one buffer layout and are shared by all calls on the object.
 */
#include "ImaConvolutionSparseOpTT.h"

#include <typeinfo>

#include "DroskMutexLock.h"
#include "ImaError.h"
#include "imaSeparablePasses.h"

template <class T, class U>
ImaConvolutionSparseOpTT<T, U>::ImaConvolutionSparseOpTT(const DroskSmartPtr<Ima2DImage> &source_,
                                                         const ConstDroskSmartPtr<TscKernel> &kernel_, bool enlarge_,
                                                         bool copyEdges_, bool convolve_, bool clip_, U low_, U high_)
    : ImaConvolutionSparseOp(source_, kernel_, enlarge_, copyEdges_, convolve_, clip_), low(low_), high(high_) {}

template <class T, class U>
ImaConvolutionSparseOpTT<T, U>::~ImaConvolutionSparseOpTT() = default;

template <class T, class U>
bool ImaConvolutionSparseOpTT<T, U>::outputInfo(ImaOutputInfo &info, int) {
  // The comparison is made here because only this class knows the bounds; the base ignores it
  // unless clipping is on. A NaN bound compares false and so is not reported.
  return ImaConvolutionSparseOp::outputInfo(info, ImaDataType(typeid(T), sizeof(T)), high < low);
}

template <class T, class U>
void ImaConvolutionSparseOpTT<T, U>::genRect(ImaRectBuffer &buffer, int) {
  if (kernel.isNull()) throw ImaError(13, "kernal value cannot be null", "ImaConvolutionSparseOp", __LINE__);
  // Held until the method returns, not just during updateOffsets: another call with different
  // strides would otherwise change the offsets while the loops read them.
  const DroskMutexLock hold(&lock);
  const ImaWindowRect prepared =
      imaPrepareWindowRect(source.get(), buffer, geometry(), {"ImaConvolutionSparseOp", __LINE__, __LINE__});
  if (prepared.output.isNull()) return;
  ImaRectBuffer &in = *prepared.source, &out = *prepared.output;
  const ima_separable_passes::Samples<T> inSamples(in), outSamples(out);
  // Must come before the loops and use the input's strides, since the taps index the input; the
  // output may have strides of its own.
  updateOffsets(inSamples.pixel, inSamples.line);
  const ImaRect r = out.getRect();
  const std::int32_t bands = source->dataOrg()->numBands;
  for (std::int32_t b = 0; b < bands; ++b) {
    // The sample under output (x, y) lies anchorX, anchorY into the window.
    const T *centre = inSamples.bandStart(in, b) + static_cast<std::ptrdiff_t>(anchorY) * inSamples.line +
                      static_cast<std::ptrdiff_t>(anchorX) * inSamples.pixel;
    T *outBand = outSamples.bandStart(out, b);
    for (std::int32_t y = 0; y < r.height; ++y) {
      const T *row = centre + static_cast<std::ptrdiff_t>(y) * inSamples.line;
      T *target = outBand + static_cast<std::ptrdiff_t>(y) * outSamples.line;
      for (std::int32_t x = 0; x < r.width; ++x) {
        const T *at = row + static_cast<std::ptrdiff_t>(x) * inSamples.pixel;
        double sum = 0;
        // Offsets count from the sample under the output pixel and can be negative. A kernel of
        // zeros has no taps, so the sum stays 0.
        for (const Tap &tap : taps) sum += static_cast<double>(at[tap.offset]) * tap.coefficient;
        // The raw double sum is passed on, so that clamping and rounding are decided in one place,
        // with the bounds as given.
        target[x * outSamples.pixel] = ima_separable_passes::storedReal<T, double>(sum, clip, low, high);
      }
    }
  }
}

// The bounds have the sample type in each of these instantiations, though the template lets them
// differ.
template class ImaConvolutionSparseOpTT<unsigned char, unsigned char>;
template class ImaConvolutionSparseOpTT<short, short>;
template class ImaConvolutionSparseOpTT<float, float>;
