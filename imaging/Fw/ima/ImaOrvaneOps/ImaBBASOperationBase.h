// What the render graph sees of belief-map sharpening: "in" to "out", with
// the four noise lists (code values and the three bands' sigmas), the
// belief maps, one attribute per tuning value of the filter
// ("params.<field>", key and version have none) and the debug folder, name
// and level; each change sets the node up again. The registered operation
// derives from it and makes the kernels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "BBASParameters.h"
#include "ImaBBASBeliefMap.h"
#include "ImaOperation.h"

class ImaBBASOperationBase : public ImaOperation {
 public:
  // Null parameters give the defaults; a null among the four noise lists
  // gives four empty ones; null maps or texts give empty ones. With a
  // source its output 0 feeds "in".
  ImaBBASOperationBase(const DroskSmartPtr<ImaTransform> &source, const BBASParameters *parameters,
                       const std::vector<double> *noiseMeans, const std::vector<double> *noiseRedSigmas,
                       const std::vector<double> *noiseGreenSigmas, const std::vector<double> *noiseBlueSigmas,
                       const std::vector<ImaBBASBeliefMap> *beliefMaps, const char *debugDir, const char *debugName,
                       std::int32_t debugLevel);
  // The same attribute values as the other's.
  ImaBBASOperationBase(const ImaBBASOperationBase &other);
  ~ImaBBASOperationBase() override;

  const char *className() const override { return "ImaBBASOperationBase"; }
  // The operation's set-up; then both primary points must carry signed
  // 16-bit or unsigned 8-bit samples (53, 600), and the output's
  // organisation is left to the requests.
  void setupTransform() override;

  // The tuning from the attributes; key and version keep their defaults.
  BBASParameters getParameters() const;
  std::vector<double> getNoiseList(const char *name) const;
  std::vector<ImaBBASBeliefMap> getBeliefMaps() const;
  std::string getDebugDir() const;
  std::string getDebugName() const;
  std::int32_t getDebugLevel() const;
};
