// The base of the kernels that apply a separable kernel (horizontal
// coefficients hk, vertical vk) as two one-dimensional passes: the vertical
// pass over the kernel's rows into an intermediate line, then the
// horizontal pass along it. It holds what all forms share: the kernel and
// the input, the edge flags, the anchors, the coefficient tables of one
// allocation, and the preparation of each output rectangle.
//
// Without `enlarge` the output has the input's size and only pixels whose
// whole window lies in the input are computed (the others are copied from
// the input with `copyEdges`, else left alone); with it the input is larger
// than the output by the kernel size less one. `convolve` mirrors the
// kernel (else it correlates); `clip` clamps results to [low, high].
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaDataType.h"
#include "ImaImageOp.h"
#include "TscKernel.h"
#include "TscSeparableKernel.h"

class ImaConvolutionSeparableOp : public virtual ImaImageOp {
 public:
  ImaConvolutionSeparableOp(const DroskSmartPtr<Ima2DImage> &image, const ConstDroskSmartPtr<TscKernel> &kernel,
                            bool enlarge, bool copyEdges, bool convolve);
  ~ImaConvolutionSeparableOp() override;

  // Set when the fixed-point tables could not be made: the kernel must not
  // be used (a floating-point form serves instead).
  bool hasUnusableTables() const { return tablesUnusable; }
  std::int32_t getAnchorX() const { return anchorX; }
  std::int32_t getAnchorY() const { return anchorY; }

 protected:
  // The input's description, checked: a separable kernel (13), samples of
  // the expected type (603), with `enlarge` an output of positive size
  // (602).
  bool outputInfo(ImaOutputInfo &info, const ImaDataType &expected);

  // One output rectangle made ready: `output` a view of exactly the part
  // to compute (null when nothing is), `source` the input samples it needs
  // (the window's top-left sample first).
  struct Prepared {
    DroskSmartPtr<ImaRectBuffer> output;
    DroskSmartPtr<ImaRectBuffer> source;
    // genRectPadded: the block holding the intermediate line and the
    // source samples.
    std::unique_ptr<std::int64_t[]> block;
    std::uint8_t *intermediate = nullptr;
  };
  Prepared genRect(ImaRectBuffer &buffer);
  // As genRect, with the source copied into one new block of `type`
  // samples, bands side by side, after room for an intermediate line of
  // intermediateSize bytes per source column.
  Prepared genRectPadded(ImaRectBuffer &buffer, const ImaDataType &type, std::int32_t elementSize,
                         std::int32_t intermediateSize);

  // The coefficient tables, in pass order (reversed when convolving):
  // kw then kh values of A (float or double).
  template <class A>
  void buildRealTables();
  // Fixed-point tables: a header (rounding addend scale / 2, 0, shift
  // log2 of the scale, two free words) then the integer coefficients; sets
  // tablesUnusable when the kernel has no fixed-point form.
  void buildIntegerTables();

  // The steps both forms of genRect share; `fetch` gets the source
  // rectangle and returns the prepared source.
  template <class Fetch>
  Prepared prepareRect(ImaRectBuffer &buffer, std::int32_t errorLine, Fetch &&fetch);

  // The packed tables of the MMX forms, in one block of their own: two
  // blocks of 8-byte words (horizontal, then vertical 72 + 8 x ((kw + 1) / 2)
  // bytes on), each the rounding addend scale / 2 in both halves, 0, the
  // shift, two words for the kernel class, then from word 9 the coefficient
  // pairs (an odd last coefficient in the high half of its pair). Words 5
  // to 8 of the horizontal block hold the clamp to [low, high]: 0x8000,
  // 0x7fff - high, low - high - 1 and low in four 16-bit lanes each.
  // Sets tablesUnusable when the kernel has no fixed-point form.
  void buildMmxTables(std::int32_t low, std::int32_t high);

  // Throws when genRect cannot run: no image (3), no separable kernel (13),
  // or unusable tables (3).
  void requireUsableTables() const;
  // The four-lane forms hold one pixel's bands in their lanes: throws as
  // requireUsableTables, then (129) unless there are 3 or 4.
  void requirePixelLanes() const;
  // The four-lane forms' description: the checks for their samples, then
  // the "INTEL_MMX" platform setting (16, the class's message at file and
  // line).
  bool laneOutputInfo(ImaOutputInfo &info, const ImaDataType &expected, const char *mmxMessage, const char *file,
                      std::int32_t line);
  // The four-lane convolution of unsigned char or short samples: both
  // passes, the clamp words, bytes packed with unsigned saturation.
  template <class T>
  void laneConvolutionRect(ImaRectBuffer &buffer);

  const TscSeparableKernel *separableKernel;
  ConstDroskSmartPtr<TscKernel> kernel;
  DroskSmartPtr<Ima2DImage> image;
  bool enlarge;
  bool copyEdges;
  bool convolve;
  bool clip = false;
  std::int32_t kernelWidth;
  std::int32_t kernelHeight;
  std::int32_t anchorX;
  std::int32_t anchorY;
  std::int32_t bandCount;
  bool tablesUnusable = false;
  std::unique_ptr<std::int64_t[]> tableBlock;
  std::unique_ptr<void, void (*)(void *)> packedBlock{nullptr, std::free};
  void *horizontalTable = nullptr;
  void *verticalTable = nullptr;
};
