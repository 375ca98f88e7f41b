// What the render graph sees of JPEG deblocking: "in" to "out" with the
// engine's three thresholds and its chroma mode as attributes
// ("gradDirThresh", "blockMeanThresh", "lowDetailThresh", "chromaSwitch";
// 0 stands for the engine's default threshold). The set-up takes only
// full-resolution three-band RGB bytes. The registered operation derives
// from it and makes the kernel.
#pragma once

#include <cstdint>
#include <string>

#include "ImaOperation.h"

class ImaJpegDeblockOperationBase : public ImaOperation {
 public:
  // With a source its first output feeds "in".
  ImaJpegDeblockOperationBase(const DroskSmartPtr<ImaTransform> &source, std::int32_t gradDirThresh,
                              double blockMeanThresh, double lowDetailThresh, std::int32_t chromaSwitch);
  ImaJpegDeblockOperationBase(const ImaJpegDeblockOperationBase &other);
  ~ImaJpegDeblockOperationBase() override;

  const char *className() const override { return "ImaJpegDeblockOperationBase"; }
  // The operation's set-up, then: bytes (603), three bands (129), the
  // largest resolution selected (127), an RGB-like colour space (129), the
  // attribute values in range (600). The output is pixel-interleaved and
  // left to the requests' size.
  void setupTransform() override;

  // The first broken range as its message, or the empty text.
  static std::string checkParameters(std::int32_t gradDirThresh, double blockMeanThresh, double lowDetailThresh,
                                     std::int32_t chromaSwitch);

  std::int32_t getGradDirThresh() const;
  double getBlockMeanThresh() const;
  double getLowDetailThresh() const;
  std::int32_t getChromaSwitch() const;
};
