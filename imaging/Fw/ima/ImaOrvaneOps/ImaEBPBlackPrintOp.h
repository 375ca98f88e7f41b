// The EBP black print kernel: cleans dark, nearly neutral areas. Each band
// is smoothed over the pixel's 3 x 3 neighbourhood (centre 8, neighbours
// 1); the mean of the smoothed bands is the pixel's luma, the distances of
// its own bands from that luma its chroma. Below a luma limit the pixel
// moves towards its smoothed value, and towards the neutral grey of its
// luma as its chroma falls below a chroma limit; brighter pixels pass
// unchanged. Both limits are the whole input image's mean code value times
// a threshold, capped by a maximum, found once per kernel.
//
// Tiles are computed independently from the padded image (the input
// extended by one pixel on every side); the weight tables are built once,
// under the kernel's lock, by the first computation.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "DroskMutex.h"
#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaEBPBlackPrintOpBase.h"
#include "ImaPadOp.h"

template <class T>
class ImaEBPBlackPrintOp : public ImaEBPBlackPrintOpBase {
 public:
  // Without a padded image the kernel pads the input itself with the pad
  // style and the value 0.
  ImaEBPBlackPrintOp(const DroskSmartPtr<Ima2DImage> &image, T maxValue, double lumaThreshold, double chromaThreshold,
                     std::int32_t lumaThresholdMax, std::int32_t chromaThresholdMax, double ratio, ImaPadOp::Pad pad,
                     double padValue, const DroskSmartPtr<Ima2DImage> &padded = DroskSmartPtr<Ima2DImage>());
  ~ImaEBPBlackPrintOp() override;

  // The padded image's description less its margin, its tile grid centred.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  bool acceptsDataOrg(const ImaDataOrg &, int) override { return true; }
  void genRect(ImaRectBuffer &buffer, int n) override;

  // The weight w(L, v) of a value v under the limit L: 4096 up to
  // L x (1 - ratio), falling linearly to 0 at L and beyond.
  static std::int32_t weight(std::int32_t limit, std::int32_t v, double ratio);
  // The limit of a threshold t and cap m for the image mean.
  static std::int32_t limit(double mean, double t, std::int32_t m);
  // The weight tables (built on first use).
  const std::vector<std::int32_t> &lumaWeights() const { return lumaTable; }
  const std::vector<std::int32_t> &chromaWeights() const { return chromaTable; }

 private:
  void buildTables();

  DroskSmartPtr<Ima2DImage> image;
  T maxValue;
  double lumaThreshold, chromaThreshold;
  std::int32_t lumaThresholdMax, chromaThresholdMax;
  double ratio;
  ImaPadOp::Pad pad;
  double padValue;
  DroskSmartPtr<Ima2DImage> padded;
  std::atomic<bool> tablesPending{true};
  DroskMutex lock;
  std::vector<std::int32_t> lumaTable;
  // Indexed by chroma sums up to 3 x maxValue (all 0 from the chroma limit
  // on): a sum past half of that is common on ordinary images.
  std::vector<std::int32_t> chromaTable;
};

extern template class ImaEBPBlackPrintOp<unsigned char>;
extern template class ImaEBPBlackPrintOp<short>;
extern template class ImaEBPBlackPrintOp<unsigned short>;
