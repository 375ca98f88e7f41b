// The Shasta tone-scale kernel over samples of type T (signed 16-bit:
// short): the whole picture into neutral, green-magenta and illuminant
// planes, the Shasta engine's apply step on them, and back into 3 bands
// held to 0..4095.
#pragma once

#include <cstdint>
#include <string>

#include "DroskSmartPtr.h"
#include "Ima2DImage.h"
#include "ImaImageOp.h"
#include "ShastaParams.h"
#include "ShastaResults.h"

template <class T>
class ImaShastaOp : public ImaImageOp {
 public:
  ImaShastaOp(const DroskSmartPtr<Ima2DImage> &image, const ShastaParams &params, const ShastaResults &results,
              const std::string &debugDir, const std::string &debugName, std::int32_t debugLevel);
  ~ImaShastaOp() override;

  // The whole input: 603 "Input image data type does not match template
  // data type in ImaShastaOp::outputInfo()" for samples other than signed
  // 16-bit, 414 "This op only works with 3 band data." for other bands.
  bool outputInfo(ImaOutputInfo &info, int n) override;
  // Only the entire picture (ImaError 203 "The SHASTA op can only produce
  // entire images."); the engine's IemError passes on.
  void genRect(ImaRectBuffer &buffer, int n) override;
  bool acceptsBuffer(const ImaRectBuffer &buffer, int n) override;
  bool producesWholeImageOnly() const override { return true; }

 private:
  DroskSmartPtr<Ima2DImage> image;
  ShastaParams params;
  ShastaResults results;
  std::string debugDir;
  std::string debugName;
  std::int32_t debugLevel;
};

extern template class ImaShastaOp<short>;
