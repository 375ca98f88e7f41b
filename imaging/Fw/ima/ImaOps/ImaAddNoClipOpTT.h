// The sum of two images of the same size, sample by sample: input one of
// T1 samples plus input two of T2 samples, written as input one's type. With
// `broadcast` a one-band input two is added to every band of input one;
// otherwise the bands the two share are added pairwise and input one's
// further bands pass through. Without clipping a sum keeps its low bits.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"

template <class T1, class T2>
class ImaAddNoClipOpTT : public ImaImageOp {
 public:
  ImaAddNoClipOpTT(const DroskSmartPtr<Ima2DImage> &input1, const DroskSmartPtr<Ima2DImage> &input2, bool broadcast);
  ~ImaAddNoClipOpTT() override;

  // Input one's description; 603 for an input whose samples are not of its
  // type (input two checked first), 602 for widths or heights that differ.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  void genRect(ImaRectBuffer &buffer, int n) override;

 protected:
  // The check of outputInfo with the error lines of the form that runs it.
  bool describe(ImaOutputInfo &info, const std::int32_t (&lines)[4]);
  // Input one copied into the buffer, input two added; with `clip` each
  // 32-bit sum held to [low, high] (high checked first).
  void addInto(ImaRectBuffer &buffer, bool clip, std::int32_t low, std::int32_t high);

  DroskSmartPtr<Ima2DImage> input1;
  DroskSmartPtr<Ima2DImage> input2;
  bool broadcast;
};

extern template class ImaAddNoClipOpTT<short, short>;
