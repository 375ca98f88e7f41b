// The belief-map sharpening kernel over samples of type T (unsigned char,
// short): it gathers the whole input image into three planes of one block,
// lets the filter work on them in place with the noise lists and belief
// maps (whose bytes it wraps, never copies), and writes the planes back to
// the output. Whole images only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BBASParameters.h"
#include "BBASSharpenBelief.h"
#include "DroskSmartPtr.h"
#include "IemTImage.h"
#include "Ima2DImage.h"
#include "ImaBBASBeliefMap.h"
#include "ImaImageOp.h"

template <class T>
class ImaBBASOp : public ImaImageOp {
 public:
  ImaBBASOp(const DroskSmartPtr<Ima2DImage> &image, const BBASParameters &parameters,
            const std::vector<double> &noiseMeans, const std::vector<double> &noiseRedSigmas,
            const std::vector<double> &noiseGreenSigmas, const std::vector<double> &noiseBlueSigmas,
            const std::vector<ImaBBASBeliefMap> &beliefMaps, const std::string &debugDir, const std::string &debugName,
            std::int32_t debugLevel);
  ~ImaBBASOp() override;

  // The input's organisation over (0, 0, W, H); 603 "Input image data type
  // does not match template data type in ImaBBASOp::outputInfo()" for
  // other samples, 414 "This op only works with 3 band data.".
  bool outputInfo(ImaOutputInfo &info, int n) override;
  // The whole image into the 3-band buffer at (0, 0, W, H); 203 for band
  // counts or a partial rectangle; the filter's errors pass on.
  void genRect(ImaRectBuffer &buffer, int n) override;
  bool producesWholeImageOnly() const override { return true; }

 protected:
  // The filter over the planes in place: a debug handler of the kernel's
  // folder, name and level, and the BBAS filter with the kernel's tuning.
  virtual void sharpen(IemTImage<T> &planes, const std::vector<BBASSharpenBelief> &beliefs);

  DroskSmartPtr<Ima2DImage> image;
  BBASParameters parameters;
  std::vector<double> noiseMeans;
  std::vector<double> noiseRedSigmas;
  std::vector<double> noiseGreenSigmas;
  std::vector<double> noiseBlueSigmas;
  std::vector<ImaBBASBeliefMap> beliefMaps;
  std::string debugDir;
  std::string debugName;
  std::int32_t debugLevel;
};

extern template class ImaBBASOp<unsigned char>;
extern template class ImaBBASOp<short>;
