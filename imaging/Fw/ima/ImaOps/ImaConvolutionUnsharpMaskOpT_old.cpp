/*
 * Blurs with the separable kernel in double precision and adds the gained difference back to each
 * sample, band by band. genRect fills a ring with horizontal sums, then for each output line adds
 * one new source line, sums the ring vertically and stores the sharpened samples. The bands share
 * the ring, so each band must refill it from its first line. Keeping the sums costs one horizontal
 * pass per source line instead of one per kernel row and output line.
 */
#include "ImaConvolutionUnsharpMaskOpT_old.h"

#include <cmath>
#include <limits>
#include <typeinfo>

#include "imaSeparablePasses.h"

template <class T, class A, class B>
ImaConvolutionUnsharpMaskOpT_old<T, A, B>::ImaConvolutionUnsharpMaskOpT_old(
    const DroskSmartPtr<Ima2DImage> &image_, const ConstDroskSmartPtr<TscKernel> &kernel_, double gain_, bool enlarge_,
    bool copyEdges_, bool convolve_, B low_, B high_)
    : ImaConvolutionUnsharpMaskOp(image_, kernel_, gain_, enlarge_, copyEdges_, convolve_), low(low_), high(high_) {
  buildRealTables<A>();
}

template <class T, class A, class B>
ImaConvolutionUnsharpMaskOpT_old<T, A, B>::~ImaConvolutionUnsharpMaskOpT_old() = default;

template <class T, class A, class B>
bool ImaConvolutionUnsharpMaskOpT_old<T, A, B>::outputInfo(ImaOutputInfo &info, int) {
  // The false lets low above high through; a p below low then gives low and every other number
  // gives high.
  return ImaConvolutionUnsharpMaskOp::outputInfo(info, ImaDataType(typeid(T), sizeof(T)), false);
}

template <class T, class A, class B>
void ImaConvolutionUnsharpMaskOpT_old<T, A, B>::genRect(ImaRectBuffer &buffer, int) {
  const Prepared prepared = ImaConvolutionSeparableOp::genRect(buffer);
  if (prepared.output.isNull()) return;
  ImaRectBuffer &source = *prepared.source, &output = *prepared.output;
  const ImaRect r = output.getRect();
  const std::int32_t kw = kernelWidth, kh = kernelHeight;
  const A *hTable = static_cast<const A *>(horizontalTable), *vTable = static_cast<const A *>(verticalTable);
  const ima_separable_passes::Samples<T> in(source), out(output);
  // The ring: the horizontal sums of kh source lines, line j of the window
  // of output line y in slot (y + j) mod kh; `window` holds those lines in
  // window order for the line being made.
  std::vector<A> ring(static_cast<std::size_t>(kh) * r.width);
  std::vector<const A *> window(static_cast<std::size_t>(kh));
  // Distance from the window's top left sample to the one being sharpened: anchorX = anchorY = 1
  // gives one line plus one pixel.
  const std::ptrdiff_t anchor =
      static_cast<std::ptrdiff_t>(anchorY) * in.line + static_cast<std::ptrdiff_t>(anchorX) * in.pixel;
  // Reads r.width + kw - 1 pixels of the row, so the source must be that much wider than the
  // output.
  const auto sumLine = [&](const T *row, A *sums) {
    for (std::int32_t x = 0; x < r.width; ++x) {
      A sum = 0;
      for (std::int32_t i = 0; i < kw; ++i)
        sum += hTable[i] * static_cast<A>(row[static_cast<std::ptrdiff_t>(x + i) * in.pixel]);
      sums[x] = sum;
    }
  };
  for (std::int32_t b = 0; b < bandCount; ++b) {
    const T *inBand = in.bandStart(source, b);
    T *outBand = out.bandStart(output, b);
    // Only kh - 1 lines are primed, because the loop below adds the last line of each window
    // itself; with kh = 1 nothing is primed.
    for (std::int32_t j = 0; j < kh - 1; ++j)
      sumLine(inBand + static_cast<std::ptrdiff_t>(j) * in.line, &ring[static_cast<std::size_t>(j) * r.width]);
    // oldest: y mod kh, the slot of line 0 of the window; the newest line
    // goes to the slot before it.
    for (std::int32_t y = 0, oldest = 0; y < r.height; ++y, oldest = oldest + 1 == kh ? 0 : oldest + 1) {
      const std::int32_t newest = y + kh - 1;
      sumLine(inBand + static_cast<std::ptrdiff_t>(newest) * in.line,
              &ring[static_cast<std::size_t>(oldest == 0 ? kh - 1 : oldest - 1) * r.width]);
      for (std::int32_t j = 0, slot = oldest; j < kh; ++j, slot = slot + 1 == kh ? 0 : slot + 1)
        window[j] = &ring[static_cast<std::size_t>(slot) * r.width];
      const T *rows = inBand + static_cast<std::ptrdiff_t>(y) * in.line;
      T *target = outBand + static_cast<std::ptrdiff_t>(y) * out.line;
      for (std::int32_t x = 0; x < r.width; ++x) {
        A blurred = 0;
        for (std::int32_t j = 0; j < kh; ++j) blurred += vTable[j] * window[j][x];
        const A sample = static_cast<A>(rows[static_cast<std::ptrdiff_t>(x) * in.pixel + anchor]);
        const A p = sample + (sample - blurred) * static_cast<A>(gain);
        T stored;
        if constexpr (std::numeric_limits<T>::is_integer) {
          const double kept = p < low ? std::trunc(low) : (p > high ? std::trunc(high) : p);
          // low and high may lie outside T, so T's own limits go along as a second bound.
          stored = ima_separable_passes::storedReal<T, double>(kept, true, std::numeric_limits<T>::min(),
                                                               std::numeric_limits<T>::max());
        } else {
          // A p that is not a number fails both tests and is stored as it is.
          stored = static_cast<T>(p < low ? low : (p > high ? high : p));
        }
        target[static_cast<std::ptrdiff_t>(x) * out.pixel] = stored;
      }
    }
  }
}

template class ImaConvolutionUnsharpMaskOpT_old<unsigned char, double, double>;
template class ImaConvolutionUnsharpMaskOpT_old<short, double, double>;
template class ImaConvolutionUnsharpMaskOpT_old<float, double, double>;
