// The belief-driven adaptive sharpening filter: one call sharpens a whole
// three-band image (16-bit or 8-bit) from its noise knots and belief maps.
// Built so far: the object with its tuning and debug handler, and the
// checks of the images that come before any work. The filter's stages
// (noise tables, gain plane, neutral, low and high pass, edge mask,
// signal-to-noise map, noise belief, sharpening, output) are not built into
// this library yet: after the checks the call fails with IemError
// "The belief-map sharpening filter is not built into this library yet.".
#pragma once

#include <vector>

#include "BBASParameters.h"
#include "BBASSharpenBelief.h"
#include "DebugHandler.h"
#include "IemImage.h"

class BBAS {
 public:
  // The tuning is copied; the handler (may be null) is not owned.
  BBAS(const BBASParameters &parameters, DebugHandler *debugHandler);
  virtual ~BBAS();

  // `output` may be empty or the input itself. IemError "Provided output
  // image does not match input in size and type" for a valid output of
  // another size or type, "Unknown input data type, not IemShort or IemByte"
  // for other samples; the noise knots must be at least two, all four lists
  // of one length.
  void apply(IemImage &output, const IemImage &input, const std::vector<double> &noiseMeans,
             const std::vector<double> &noiseRedSigmas, const std::vector<double> &noiseGreenSigmas,
             const std::vector<double> &noiseBlueSigmas, const std::vector<BBASSharpenBelief> &beliefs);

  const BBASParameters &getParameters() const { return parameters; }
  DebugHandler *getDebugHandler() const { return debugHandler; }

 private:
  BBASParameters parameters;
  DebugHandler *debugHandler;
};
