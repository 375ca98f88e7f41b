// The gain and offset kernel: automatic levels for a whole RGB image. From
// smoothed histograms of each band it finds black and white points, pulls
// them together so the colour stays balanced, stretches every band to the
// full range and, when the stretched levels still leave room, adds a
// three-segment tone curve through the shadow and highlight points. One
// table per band maps the pixels. All measurements are on the 8-bit scale
// (12-bit values shifted right by 4).
#pragma once

#include <cstdint>
#include <memory>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaEBPGainAndOffsetOpBase.h"
#include "ImaEBPGainAndOffsetParams.h"

template <class T>
class ImaEBPGainAndOffsetOp : public ImaEBPGainAndOffsetOpBase {
 public:
  ImaEBPGainAndOffsetOp(const DroskSmartPtr<Ima2DImage> &image, std::int32_t maxValue, double blackOffsetPercent,
                        double whiteOffsetPercent, double shadowAndHighlightPercent, short shadowThreshold,
                        short highlightThreshold, unsigned char blackOffsetMethod, unsigned char whiteOffsetMethod,
                        unsigned char shadowAndHighlightMethod, bool applyFilter);
  ~ImaEBPGainAndOffsetOp() override;

  bool outputInfo(ImaOutputInfo &info, int n) override;
  // Three bands in tiles of the whole image only.
  bool acceptsDataOrg(const ImaDataOrg &org, int n) override;
  // The whole image, computed in place in the buffer.
  void genRect(ImaRectBuffer &buffer, int n) override;

  // The last computation's record (gain and mid-tone slope).
  const ImaEBPGainAndOffsetParams<T> &getParams() const { return *params; }

 private:
  void measure(ImaRectBuffer &buffer);
  void buildTables();

  DroskSmartPtr<Ima2DImage> image;
  std::int32_t maxValue;
  double blackOffsetPercent, whiteOffsetPercent, shadowAndHighlightPercent;
  short shadowThreshold, highlightThreshold;
  unsigned char blackOffsetMethod, whiteOffsetMethod, shadowAndHighlightMethod;
  bool applyFilter;
  std::unique_ptr<ImaEBPGainAndOffsetParams<T>> params;
  // The first band's white point lay above the mean: the highlight count
  // is halved and the highlight moves further towards white.
  bool raised = false;
};

extern template class ImaEBPGainAndOffsetOp<unsigned char>;
extern template class ImaEBPGainAndOffsetOp<short>;
extern template class ImaEBPGainAndOffsetOp<unsigned short>;
