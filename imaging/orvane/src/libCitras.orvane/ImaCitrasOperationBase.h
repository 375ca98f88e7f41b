// The graph node of Citras's local tone mapping: "in" to "out", with the
// tone table and the nine settings of the block-average pipeline as
// attributes (each change sets the node up again). Its set-up checks the
// sample types and the settings; the 16-bit operation makes the kernel.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaCitrasParams.h"
#include "ImaOperation.h"
#include "Tsc1DLut.h"

class ImaCitrasOperationBase : public ImaOperation {
 public:
  // The attributes in this order, each defaulting to its argument; with a
  // source its output feeds "in".
  ImaCitrasOperationBase(const DroskSmartPtr<ImaTransform> &source, const ConstDroskSmartPtr<Tsc1DLut> &toneLut,
                         double sigma, std::int32_t blockSize, std::uint8_t minAvoidance, std::int16_t maxGradient,
                         std::int16_t lowGradientThreshold, std::int16_t highGradientThreshold, bool bDoClipping,
                         std::int16_t minValue, std::int16_t maxValue);
  ImaCitrasOperationBase(const ImaCitrasOperationBase &other);
  ~ImaCitrasOperationBase() override;

  const char *className() const override { return "ImaCitrasOperationBase"; }
  // The operation's set-up; then both primary points must carry signed
  // 16-bit or unsigned 8-bit samples (53, 50) and the settings must pass
  // their check (719), else that is the status.
  void setupTransform() override;
};
