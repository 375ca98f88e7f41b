/*
 * Runs the line fit on an image in place and keeps its figures for the results. performAnalysis
 * reads the image into a working copy, measures a reduced float version of its inner part, sends
 * the whole copy through the tables fitted there and writes it back. copyResults only narrows the
 * figures stored by that run, so before a run it gives zeros.
 */
#include "OrvDyefadeMxb.h"

#include <exception>
#include <memory>
#include <string>

#include "OrvImageData.h"
#include "VoraImageData.h"
#include "orvNoError.h"

namespace orv_dyefade_mxb {

const char *const kOrvDyefadeMxbFile = "src\\libDyefade.orvane\\OrvDyefadeMxb";
const char *const kPerformAnalysis = "OrvDyefadeMxb::performAnalysis";

// Null or empty text selects the unknown-exception message, which is how the catch-all handler
// reports an exception it cannot read.
OrvErrorPtr failure(const char *text) {
  if (text == nullptr || *text == '\0')
    return OrvError::create(1, kPerformAnalysis, "Unknown exception occurred.", kOrvDyefadeMxbFile, __LINE__);
  std::string message = std::string("Exception occurred, message is '") + text + "'";
  // Prefix and quotes count towards the 1023 characters, so a long text loses its end and the
  // closing quote.
  if (message.size() > 1023) message.resize(1023);
  return OrvError::createFromString(1, kPerformAnalysis, message, kOrvDyefadeMxbFile, __LINE__);
}

}  // namespace orv_dyefade_mxb

OrvDyefadeMxb::OrvDyefadeMxb(OrvImageData &analysisImage, const OrvDyefadeParams &params)
    : minimumCheck(params.MinCheck), saturationThreshold(params.SaturationThreshold), image(&analysisImage) {}

OrvErrorPtr OrvDyefadeMxb::performAnalysis() {
  using orv_dyefade_mxb::failure;
  try {
    VoraImageData<short> whole(*image, false);
    if (!whole.readFrom(*image)) return failure("Input image not valid.");
    std::unique_ptr<VoraImageData<float>> analysed;
    {
      // The enclosing block frees the cropped copy and the candidate that was not chosen before
      // the fit starts.
      const std::unique_ptr<VoraImageData<short>> border = whole.cropBorder(0.025f);
      std::unique_ptr<VoraImageData<float>> full = border->subsample(1);
      std::unique_ptr<VoraImageData<float>> square = full->cropCentredSquare();
      full->computeMeans();
      square->computeMeans();
      bool fullBrighter = false;
      // One channel with a larger mean over the full area is enough to choose it: 120, 110, 100
      // against 125, 112, 99 takes the full area because of the third channel. Equal means go to
      // the square.
      for (std::int32_t k = 0; k < 3; ++k) fullBrighter = fullBrighter || full->channelMean[k] > square->channelMean[k];
      analysed = fullBrighter ? std::move(full) : std::move(square);
    }
    VoraImageData<float> &a = *analysed;
    a.saturationMask(minimumCheck);
    a.accumulateMaskedMoments();
    a.fitChannelLines();
    // Reported on the 8-bit scale: at a depth other than 8, a threshold of 160 becomes 160 *
    // 0.0625 = 10.
    saturationMask = a.getBitDepth() == 8 ? a.maskThreshold : a.maskThreshold * 0.0625;
    gof = a.goodnessOfFit;
    gofRatio = a.goodnessRatio;
    percentCorrection = a.percentCorrection;
    maskFraction = a.maskFraction;
    for (std::int32_t k = 0; k < 3; ++k) {
      slope[k] = a.getGain(k);
      intercept[k] = a.getOffset(k);
    }
    a.applyOwnLuts();
    whole.applyLutSet(a.getLutSet());
    // The caller's image gets the result only here, after the fit and both table steps have gone
    // through.
    if (!whole.writeTo(*image)) return failure("Input image not valid.");
    return orvNoError;
  } catch (const char *text) {
    return failure(text);
  } catch (const std::exception &e) {
    return failure(e.what());
  } catch (...) {
    return failure(nullptr);
  }
}

OrvErrorPtr OrvDyefadeMxb::copyResults(OrvDyefadeResults &results) const {
  results.redSlope = slope[0];
  results.greenSlope = slope[1];
  results.blueSlope = slope[2];
  results.redIntercept = intercept[0];
  results.greenIntercept = intercept[1];
  results.blueIntercept = intercept[2];
  results.saturationMask = static_cast<float>(saturationMask);
  results.gof = static_cast<float>(gof);
  results.gofRatio = static_cast<float>(gofRatio);
  results.percentageCorrection = static_cast<float>(percentCorrection);
  // This field receives the mask fraction, not a count of pixels.
  results.numberOfPixels = static_cast<float>(maskFraction);
  return orvNoError;
}
