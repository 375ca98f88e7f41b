#include "BBAS.h"

#include "IemError.h"
#include "IemType.h"

namespace bbas_filter {

const char *const kBBASFile = "BBAS";

}  // namespace bbas_filter

BBAS::BBAS(const BBASParameters &parameters, DebugHandler *debugHandler)
    : parameters(parameters), debugHandler(debugHandler) {}

BBAS::~BBAS() = default;

void BBAS::apply(IemImage &output, const IemImage &input, const std::vector<double> &noiseMeans,
                 const std::vector<double> &noiseRedSigmas, const std::vector<double> &noiseGreenSigmas,
                 const std::vector<double> &noiseBlueSigmas, const std::vector<BBASSharpenBelief> &) {
  using bbas_filter::kBBASFile;
  // An empty input has no element type at all.
  if (!input.isValid())
    throw IemError(IemErrUnsupportedPixelType, "Unknown input data type, not IemShort or IemByte", kBBASFile, 1510);
  if (output.isValid() && (output.getRows() != input.getRows() || output.getCols() != input.getCols() ||
                           output.getType() != input.getType()))
    throw IemError(IemErrDimensionMismatch, "Provided output image does not match input in size and type", kBBASFile,
                   1503);
  if (input.getType() != IemShort && input.getType() != IemByte)
    throw IemError(IemErrUnsupportedPixelType, "Unknown input data type, not IemShort or IemByte", kBBASFile, 1510);
  // The noise tables interpolate between knots: fewer than two define none.
  const std::size_t knots = noiseMeans.size();
  if (knots < 2 || noiseRedSigmas.size() != knots || noiseGreenSigmas.size() != knots ||
      noiseBlueSigmas.size() != knots)
    throw IemError(IemErrBadArgument, "The noise table needs at least two knots, as many sigmas as means per band.",
                   kBBASFile, __LINE__);
  throw IemError(IemErrUnspecified, "The belief-map sharpening filter is not built into this library yet.", kBBASFile,
                 __LINE__);
}
