// The JPEG deblocking kernel: hands the whole input image, as packed RGB
// rows, to the deblocking engine and lets it work in place.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"

class ImaJpegDeblockOp : public ImaImageOp {
 public:
  ImaJpegDeblockOp(const DroskSmartPtr<Ima2DImage> &image, std::int32_t gradDirThresh, double blockMeanThresh,
                   double lowDetailThresh, std::int32_t chromaSwitch);
  ~ImaJpegDeblockOp() override;

  // The input's description over (0, 0, W, H), pixel-interleaved; 152
  // "Only works on 3 band images.", 54 "Only works on unsigned char
  // images." and 719 for values out of range.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  // The input's size with 3 bands; not a simple organisation of another
  // layout.
  bool acceptsDataOrg(const ImaDataOrg &org, int n) override;
  // The input's samples, deblocked. Reading the input raises its own
  // errors; anything that goes wrong in the engine is ImaError 3 "JPEG
  // Deblock failed in its internal toolkit.".
  void genRect(ImaRectBuffer &buffer, int n) override;

 private:
  void deblock(std::uint8_t *rgb, std::int32_t width, std::int32_t height) const;

  DroskSmartPtr<Ima2DImage> image;
  std::int32_t gradDirThresh;
  double blockMeanThresh;
  double lowDetailThresh;
  std::int32_t chromaSwitch;
};
