/*
 * Analyses a scene image for dye fade and turns the outcome into an export record. The constructor
 * loads the parameters and forces them into range; analyze then checks the image, makes a private
 * three-band copy and runs it through preprocessing, an optional mxb stage, the x-value prediction
 * and the tonescale. The stages share that copy and the results member, so their order matters:
 * each adds its results before the next is built. With the debug switch on, the copy is also
 * written to a folder after the stages. exportPack builds its record from the collected results.
 */
#include "OrvDyefadeCapabilityImpl.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "DroskPlatform.h"
#include "OrvCache.h"
#include "OrvDyefadeDpi.h"
#include "OrvDyefadeMxb.h"
#include "OrvDyefadeOperand.h"
#include "OrvDyefadePreProcessor.h"
#include "OrvDyefadePredictX.h"
#include "OrvDyefadeTonescale.h"
#include "orvDebugFolder.h"
#include "orvEngineState.h"
#include "orvExportOperand.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"

namespace orv_dyefade_capability_impl {

const char *const kOrvDyefadeCapabilityImplFile = "src\\libDyefade.orvane\\OrvDyefadeCapabilityImpl";
const char *const kAnalyze = "OrvDyefadeCapabilityImpl::analyze";

// Names analyze as the failing function, also when a folder or file helper called by it raises the
// error.
OrvErrorPtr fail(std::uint32_t code, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, kAnalyze, message, kOrvDyefadeCapabilityImplFile, line);
}

void fallBack(float &value, float lowest, float highest, float fallback) {
  // The limits themselves are accepted. The test is written as a negated range so that a NaN,
  // which fails both comparisons, gets the fallback too.
  if (!(value >= lowest && value <= highest)) value = fallback;
}

// The analysis copy's buffer, released however the analysis ends.
struct OwnedImage {
  OrvImageData image;
  ~OwnedImage() { image.releaseMemory(); }
};

bool folderExists(const std::string &folder) {
  drosk_platform::DirScan scan{};
  // A path too long for the scan structure counts as missing, before findFirstFile is called with
  // it.
  if (folder.size() + 3 > static_cast<std::size_t>(drosk_platform::kDirScanPathSize)) return false;
  if (drosk_platform::findFirstFile(folder.c_str(), scan) != 0) return false;
  // A successful find leaves the scan open, so it is closed before the answer is returned.
  drosk_platform::dirScanClose(scan);
  return true;
}

}  // namespace orv_dyefade_capability_impl

using orv_dyefade_capability_impl::fail;
using orv_dyefade_capability_impl::kAnalyze;
using orv_dyefade_capability_impl::kOrvDyefadeCapabilityImplFile;

OrvDyefadeCapabilityImpl::OrvDyefadeCapabilityImpl(const OrvScenePtr &) {
  const char *const function = "OrvDyefadeCapabilityImpl::OrvDyefadeCapabilityImpl";
  setStatus(orvGuard({function, kOrvDyefadeCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (orvEngineCache == nullptr)
      return OrvError::create(8, function, "Orvane cache does not exist.", kOrvDyefadeCapabilityImplFile, __LINE__);
    OrvDyefadeDpi dpi;
    // A missing default entry is not an error: params keeps its initial values, and these pass
    // through the same range check.
    if (orvEngineCache->getByKey("dyefade-default", dpi) == orvNoError) params = dpi.params;
    checkRanges(params);
    return orvNoError;
  }));
}

OrvDyefadeCapabilityImpl::~OrvDyefadeCapabilityImpl() = default;

// Repairs the parameters in place without reporting it. Most values out of range go back to a
// default, not to the nearest limit: a SaturationThreshold of 0.5, below 0.6, becomes 0.8.
void OrvDyefadeCapabilityImpl::checkRanges(OrvDyefadeParams &p) {
  using orv_dyefade_capability_impl::fallBack;
  if (p.intermediateImageDir[0] == '\0') std::strcpy(p.intermediateImageDir, ".");
  if (p.writeIntermediateImages != 0 && p.writeIntermediateImages != 1) p.writeIntermediateImages = 0;
  fallBack(p.SaturationThreshold, 0.6f, 1.0f, 0.8f);
  fallBack(p.MinCheck, 0.0f, 0.5f, 0.2f);
  // The option is a switch held as a float, so exactly 0 and 1 are accepted; exportPack later
  // reads it as off or on.
  if (p.CitrasOption != 1.0f && p.CitrasOption != 0.0f) p.CitrasOption = 1.0f;
  fallBack(p.CitrasScalar, 0.4f, 0.9f, 0.75f);
  fallBack(p.ScaleBlackOffset, 0.1f, 1.0f, 0.95f);
  fallBack(p.ScaleWhiteGain, 0.4f, 1.6f, 0.9f);
  fallBack(p.ScaleGammaCorrection, 0.4f, 0.6f, 0.5f);
  // This value is clamped to the nearer limit instead: -1 becomes 0 and 0.7 becomes 0.4. A NaN
  // passes the first test and is caught by the negated second one, ending at 0.4.
  if (p.UpperClipXvalue < 0.0f) p.UpperClipXvalue = 0.0f;
  if (!(p.UpperClipXvalue <= 0.4f)) p.UpperClipXvalue = 0.4f;
  fallBack(p.WhiteCalibrationScalar, 0.0f, 2.0f, 1.15f);
  fallBack(p.Dmin, 0.0f, 0.9f, 0.042f);
  fallBack(p.GammaScale, 0.0f, 5.0f, 1.0f);
  fallBack(p.BrightnessScale, 0.0f, 5.0f, 0.85f);
  fallBack(p.XIncrementalValue, 0.0f, 5.0f, 0.5f);
}

OrvErrorPtr OrvDyefadeCapabilityImpl::prepareIntermediateFolder() const {
  const std::string folder = params.intermediateImageDir;
  // The folder comes from the parameter file: it stays under the working
  // folder, the one debug root.
  if (!orvDebugFolderIsSafe(folder))
    return fail(301, "Can not create " + folder + "'.", __LINE__);
  if (!orv_dyefade_capability_impl::folderExists(folder) && drosk_platform::makeDirectory(folder) != 0)
    return fail(301, "Can not create " + folder + "'.", __LINE__);
  // Creating and deleting a small file shows that the folder can be written, so a bad folder is
  // reported before the image is copied and analysed.
  const std::string probe = folder + "/" + "tossMe";
  drosk_platform::File file;
  if (!file.open(probe, "a")) return fail(301, "Can not create " + probe + "'.", __LINE__);
  file.close();
  drosk_platform::deleteFile(probe);
  return orvNoError;
}

OrvErrorPtr OrvDyefadeCapabilityImpl::writeIntermediate(const OrvImageData &copy, const char *name) const {
  // Callers need not test the switch themselves: with it off this is a success that touches no
  // file.
  if (params.writeIntermediateImages != 1) return orvNoError;
  const std::string path = std::string(params.intermediateImageDir) + "\\" + name;
  drosk_platform::File file;
  // The size assumes three bands whatever nBands says, so the image must be the three-band copy;
  // 100 by 50 pixels give 15000 samples. The leading cast makes the product size_t from the start.
  const std::size_t bytes = static_cast<std::size_t>(copy.width) * copy.height * 3 * sizeof(orvPixel_t);
  // The samples are little-endian in both builds.
  if (!file.open(path, "wb") || file.write(copy.image, bytes) != bytes)
    return fail(301, "Can not create " + path + "'.", __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvDyefadeCapabilityImpl::analyze(const OrvScenePtr &, const OrvImageData &image) {
  return orvGuard({kAnalyze, kOrvDyefadeCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    // The checks come before any pixel work: first the debug folder, then the metric, then the
    // band count.
    if (params.writeIntermediateImages == 1)
      if (OrvErrorPtr error = prepareIntermediateFolder(); error != orvNoError) return error;
    if (image.metric != ORV_ROM12) return fail(1, "Wrong metric bucko!", __LINE__);
    // The stages read three bands; fewer would leave them reading past the
    // copy.
    if (image.nBands < 3) return fail(1, "The analysis image needs 3 bands.", __LINE__);
    // The stages work on this copy, and its destructor releases the buffer on the early error
    // returns as well.
    orv_dyefade_capability_impl::OwnedImage copy;
    OrvImageData source = image;
    if (OrvErrorPtr error = source.copyToBandInterleaved(copy.image); error != orvNoError)
      return orvPropagateError(error, kAnalyze, kOrvDyefadeCapabilityImplFile, __LINE__);
    // Band-interleaved, the first three bands are the first samples.
    copy.image.nBands = 3;
    copy.image.bitsPerPixel = 12;
    if (OrvErrorPtr error = writeIntermediate(copy.image, "dyefadeAnalysisImage.raw"); error != orvNoError)
      return error;
    // The caller's image size goes to the parameters and the copy's size to the results, both
    // before the stages run, since these receive params and results.
    params.inputHeight = image.height;
    params.inputWidth = image.width;
    results.analysisHeight = copy.image.height;
    results.analysisWidth = copy.image.width;
    return runStages(copy.image);
  });
}

// Runs the stages one after another on the same copy and stops at the first error. Results of the
// stages already finished remain in the member then, so after a failure it can hold a partial set.
OrvErrorPtr OrvDyefadeCapabilityImpl::runStages(OrvImageData &copy) {
  const auto propagated = [](const OrvErrorPtr &error, std::int32_t line) {
    return orvPropagateError(error, kAnalyze, kOrvDyefadeCapabilityImplFile, line);
  };
  {
    // The enclosing block destroys the preprocessor before the next stage is built.
    std::unique_ptr<OrvDyefadePreProcessor> pre(new (std::nothrow) OrvDyefadePreProcessor(copy));
    if (!pre) return fail(1, "Can't create preprocessor", __LINE__);
    // Errors from the preprocessor's constructor are held in its status, so that is read before
    // the calculation starts.
    if (pre->getStatus() != orvNoError) return propagated(pre->getStatus(), __LINE__);
    if (OrvErrorPtr error = pre->calculatePreProcessor(); error != orvNoError) return propagated(error, __LINE__);
    pre->copyResults(results);
    if (OrvErrorPtr error = writeIntermediate(copy, "dyefadePreprocessImage.raw"); error != orvNoError) return error;
  }
  const float one = 1.0f;
  // Compares the bits with those of 1.0f, so the mxb stage runs for exactly that value and is
  // skipped for a near one such as 1.0000001. The preprocessor's results have to be copied before
  // this test.
  if (std::memcmp(&results.mxbModifierValue, &one, sizeof one) == 0) {
    std::unique_ptr<OrvDyefadeMxb> mxb(new (std::nothrow) OrvDyefadeMxb(copy, params));
    if (!mxb) return fail(1, "Can't create mxb", __LINE__);
    if (OrvErrorPtr error = mxb->performAnalysis(); error != orvNoError) return propagated(error, __LINE__);
    mxb->copyResults(results);
  }
  // Written whether or not the mxb stage ran; when it was skipped, the file repeats the
  // preprocessed image.
  if (OrvErrorPtr error = writeIntermediate(copy, "dyefadeMxbImage.raw"); error != orvNoError) return error;
  {
    // The prediction is handed the results gathered so far, so the earlier copyResults calls must
    // come first.
    std::unique_ptr<OrvDyefadePredictX> predict(new (std::nothrow) OrvDyefadePredictX(copy, results));
    if (!predict) return fail(202, "Can't create the x-value prediction", __LINE__);
    if (OrvErrorPtr error = predict->calculateXvalue(); error != orvNoError) return propagated(error, __LINE__);
    predict->copyResults(results);
    if (OrvErrorPtr error = writeIntermediate(copy, "dyefadePredictxImage.raw"); error != orvNoError) return error;
  }
  // The last stage takes both the parameters and the results, which now include the prediction's.
  std::unique_ptr<OrvDyefadeTonescale> tone(new (std::nothrow) OrvDyefadeTonescale(copy, params, results));
  if (!tone) return fail(1, "Can't create tonescale", __LINE__);
  if (OrvErrorPtr error = tone->performAnalysis(); error != orvNoError) return propagated(error, __LINE__);
  tone->copyResults(results);
  return writeIntermediate(copy, "dyefadeTonescaleImage.raw");
}

OrvErrorPtr OrvDyefadeCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) {
  // These two values come from the parameters, not from a stage, and must be put into the results
  // before record() is taken from them.
  results.bNeutralPlusSat = params.CitrasOption != 0.0f;
  results.citrasScalarFactor = params.CitrasScalar;
  const OrvDyefadeRecord record = results.record();
  // The operand is built from the address of the local record, which stays alive until this call
  // returns.
  return orvExportOperand("dyefade", "Failed in 'new OrvDyefadeOperand'.", "OrvDyefadeCapabilityImpl::export",
                          kOrvDyefadeCapabilityImplFile, pack,
                          [&] { return new (std::nothrow) OrvDyefadeOperand(&record); });
}

std::ostream &OrvDyefadeCapabilityImpl::print(std::ostream &stream) const { return stream << params << results; }
