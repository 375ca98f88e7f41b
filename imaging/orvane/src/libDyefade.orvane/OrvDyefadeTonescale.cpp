/*
 * Settles the saturation coefficient and then measures black level, gain and gamma on the middle
 * of the analysis image. The constructor takes over the parameters and the earlier stages'
 * results, performAnalysis() works on those members, and copyResults() hands them on, so the three
 * are used in that order. The image is held by pointer and must still exist when performAnalysis()
 * runs.
 */
#include "OrvDyefadeTonescale.h"

#include <algorithm>
#include <string>
#include <memory>

#include "DroskPlatform.h"
#include "OrvImageData.h"
#include "VoraFilter.h"
#include "VoraImageData.h"
#include "orvNoError.h"

namespace orv_dyefade_tonescale {

const char *const kOrvDyefadeTonescaleFile = "src\\libDyefade.orvane\\OrvDyefadeTonescale";

// The line comes from the caller, so that the error tells the failure points apart; __LINE__ in
// here would be the same for each of them.
OrvErrorPtr failure(std::int32_t line) {
  return OrvError::create(1, "OrvDyefadeTonescale::performAnalysis", "Exception occurred!", kOrvDyefadeTonescaleFile,
                          line);
}

// The 3 x 3 detail filter: a centre against its eight neighbours, summing
// to 0.
void setDetailFilter(VoraFilter &filter) {
  // The neighbours add up to 4 * 0.0625 + 4 * 0.125 = 0.75, the weight of the centre, so an area
  // of one value gives 0.
  const float values[9] = {-0.0625f, -0.125f, -0.0625f, -0.125f, 0.75f, -0.125f, -0.0625f, -0.125f, -0.0625f};
  std::copy(values, values + 9, filter.values());
}

}  // namespace orv_dyefade_tonescale

OrvDyefadeTonescale::OrvDyefadeTonescale(const OrvImageData &analysisImage, const OrvDyefadeParams &params,
                                         const OrvDyefadeResults &results)
    : image(&analysisImage),
      citrasOption(params.CitrasOption != 0.0f ? 1 : 0),
      citrasScalar(params.CitrasScalar),
      scaleBlackOffset(params.ScaleBlackOffset),
      scaleWhiteGain(params.ScaleWhiteGain),
      scaleGammaCorrection(params.ScaleGammaCorrection),
      aimPopulationMean(params.AimPopulationMean),
      upperClipMatrixCoeff(params.UpperClipXvalue),
      matrixCoeff(results.matrixCoeff),
      whiteCalibrationScalar(params.WhiteCalibrationScalar),
      userGammaScale(params.GammaScale),
      userBrightnessScale(params.BrightnessScale),
      userXValueAdjustment(params.XIncrementalValue),
      mxbModifierValue(results.mxbModifierValue) {}

// Works on the member in place, and performAnalysis() calls it too, so each further call applies
// the user's increment again.
void OrvDyefadeTonescale::adjustMatrixCoeff() {
  constexpr float kLowest = -0.33333334f;
  if (mxbModifierValue == 0.0f) matrixCoeff = 0;
  if (matrixCoeff < 0.0f) matrixCoeff = 0;
  if (matrixCoeff > upperClipMatrixCoeff) matrixCoeff = upperClipMatrixCoeff;
  // The floor of 0.1 lets the user's setting act on a coefficient near 0: 0.05 with an increment
  // of 0.5 becomes 0.05 + 0.1 * 0.5 = 0.1, while 0.4 becomes 0.6 if the upper limit allows it.
  matrixCoeff = matrixCoeff + std::max(matrixCoeff, 0.1f) * userXValueAdjustment;
  if (matrixCoeff < kLowest) matrixCoeff = kLowest;
  if (matrixCoeff > upperClipMatrixCoeff) matrixCoeff = upperClipMatrixCoeff;
}

OrvErrorPtr OrvDyefadeTonescale::performAnalysis() {
  using orv_dyefade_tonescale::failure;
  adjustMatrixCoeff();
  try {
    VoraFilter filter(3, 3);
    orv_dyefade_tonescale::setDetailFilter(filter);
    VoraImageData<short> whole(*image, false);
    if (!whole.readFrom(*image)) return failure(__LINE__);
    // A fifth of the shorter side goes from each edge: 1000 x 1500 loses 200 all round and leaves
    // 600 x 1100.
    const std::unique_ptr<VoraImageData<short>> border = whole.cropBorder(0.2f);
    // A step of 1 keeps every sample; the call serves to turn the shorts into floats.
    const std::unique_ptr<VoraImageData<float>> f = border->subsample(1);
    f->computeHistograms(0);
    f->normaliseLevels(0.0005f, scaleBlackOffset, scaleWhiteGain);
    f->toneScale(filter, scaleGammaCorrection, aimPopulationMean, whiteCalibrationScalar, userGammaScale,
                 userBrightnessScale);
    neutralGamma = f->toneGamma;
    neutralGain = f->toneGain;
    neutralOffset = f->blackLevel;
    return orvNoError;
  } catch (const char *text) {
    // The working images throw plain string literals, which are printed here; anything else thrown
    // is reported by the error alone.
    drosk_platform::writeStandardOutputLine(text != nullptr ? std::string(text) : std::string());
    drosk_platform::writeStandardOutputLine("Exiting...");
    return failure(__LINE__);
  } catch (...) {
    return failure(__LINE__);
  }
}

OrvErrorPtr OrvDyefadeTonescale::copyResults(OrvDyefadeResults &results) const {
  results.neutralOffset = neutralOffset;
  results.neutralGain = neutralGain;
  results.neutralGamma = neutralGamma;
  results.bNeutralPlusSat = citrasOption != 0;
  results.matrixCoeff = matrixCoeff;
  results.citrasScalarFactor = citrasScalar;
  results.minLowEndRGBMean = neutralOffset;
  results.gamma = userGammaScale;
  results.scale = userBrightnessScale;
  return orvNoError;
}
