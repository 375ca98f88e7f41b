/*
 * Runs a digital-camera frame's analyses in one fixed sequence, several of them on a private,
 * clipped copy of the scene image. Control enters at `dcAnalyze`, which looks up the capabilities,
 * reads the scene's context and then walks the steps, leaving at the first failure. Three shifts
 * carry the colour balance along: the balance step writes them, the colour buttons and the
 * lighting step may replace them, and the rendering tables take what stands at the end. A flag
 * records that one of those steps ran, which forces the tables to be computed afresh.
 */
#include <cstdint>

#include "OrvColorAdjustCapability.h"
#include "OrvDSbaCapability.h"
#include "OrvFosCapability.h"
#include "OrvLightingAdjustCapability.h"
#include "OrvOrder.h"
#include "OrvSbaCapability.h"
#include "OrvSharpenAdjustCapability.h"
#include "OrvSraCapability.h"
#include "areaMethods.h"
#include "dcMethods.h"
#include "defectMethods.h"
#include "ixFlashState.h"
#include "noiseMethods.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathCommonClipLut.h"

namespace dc_analyze {

const char *const kDcAnalyzeFile = "orvane/src/libPaths.orvane/dcAnalyze";

// The working copy of the analysis image owns its samples; they go on
// every way out, an exception's included.
struct WorkImage {
  // Has to be spelled out, because declaring the copy constructor suppresses the implicit default
  // one.
  WorkImage() = default;
  WorkImage(const WorkImage &) = delete;
  WorkImage &operator=(const WorkImage &) = delete;
  ~WorkImage() { data.releaseMemory(); }
  OrvImageData data;
};

// An error this method makes itself, with its context added once more.
OrvErrorPtr ownError(const char *message, const char *function, std::int32_t line) {
  // The caller passes its own `__LINE__`, so both the creation and the added context point at the
  // failing check, not at this helper.
  return orvPropagateError(OrvError::create(1, function, message, kDcAnalyzeFile, line), function, kDcAnalyzeFile,
                           line);
}

// The scene balance's two passes around the order's statistics ("fos").
OrvErrorPtr runSceneBalance(const OrvScenePtr &scene, OrvSbaCapability &sba, const OrvImageData &image,
                            const char *function) {
  // The sequence is fixed: pass one, the order statistics, then pass two, which is handed the
  // analysed `fos`. A failure ends it where it occurs.
  if (OrvErrorPtr status = sba.analyzePass1(scene, image); status != orvNoError)
    return orvPropagateError(status, function, kDcAnalyzeFile, __LINE__);
  OrvOrderPtr order(scene->getOwningOrder());
  OrvCapabilityPtr found;
  // A scene without an order, a failed lookup and, below, a capability of another class end in the
  // same message; the lookup's own error is dropped.
  if (!order || order->findCapability(OrvSbaCapability::fosNameFor("sba"), found) != orvNoError)
    return OrvError::create(1, function, "Can't find fos capability", kDcAnalyzeFile, __LINE__);
  // `fos` is borrowed: `found` holds the capability until this function returns, after pass two
  // has used it. The cast also gives null when `found` is empty.
  auto *fos = dynamic_cast<OrvFosCapability *>(found.get());
  if (fos == nullptr) return OrvError::create(1, function, "Can't find fos capability", kDcAnalyzeFile, __LINE__);
  if (OrvErrorPtr status = fos->analyze(order); status != orvNoError)
    return orvPropagateError(status, function, kDcAnalyzeFile, __LINE__);
  // false: the general checks of the user's balance positions.
  return orvPropagateError(sba.analyzePass2(scene, fos, false), function, kDcAnalyzeFile, __LINE__);
}

// "resolution" (4 bytes) and "compressionLevel" (a 4-byte float), -1 and
// -1.0 when absent; a value that cannot be read is this method's error.
OrvErrorPtr readSharpeningInputs(const OrvScenePtr &scene, std::int32_t &resolution, float &compression,
                                 const char *function) {
  OrvSceneContextPtr context;
  if (scene->getSceneContext(context) != orvNoError || !context)
    return ownError("Image resolution not found.", function, __LINE__);
  std::int32_t stored = 0;
  // `find` reports through `buffer`: it goes in pointing at the local to fill, and null afterwards
  // means that the entry is absent.
  void *buffer = &stored;
  if (context->find("resolution", &buffer, sizeof stored, true) != orvNoError)
    return ownError("Image resolution not found.", function, __LINE__);
  // The pointer, not the value, tells an absent entry apart, so a stored 0 stays 0.
  resolution = buffer != nullptr ? stored : -1;
  float level = 0;
  // Aimed again at the new local, since an absent resolution has left the pointer null.
  buffer = &level;
  if (context->find("compressionLevel", &buffer, sizeof level, true) != orvNoError)
    return ownError("Image compression level not found.", function, __LINE__);
  compression = buffer != nullptr ? level : -1.0f;
  return orvNoError;
}

}  // namespace dc_analyze

bool DigitalCameraPath::clipToCodeValues(OrvImageData &image) {
  const ClipLut<short> &table = pathCommonClipLut();
  if (!table.isValid()) return false;
  // The whole buffer, whatever its layout and padding: padding samples are
  // clipped too, harmlessly.
  orvPixel_t *const end = image.image + (image.image != nullptr ? image.bufferSamples() : 0);
  // With a null image both ends are null, the loop does not run and the result is still true.
  // Otherwise a sample of 4100 becomes 4095 and one of 2000 stays as it is.
  for (orvPixel_t *sample = image.image; sample != end; ++sample) *sample = table.at(*sample);
  return true;
}

void DigitalCameraPath::dcAnalyze(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, bool useBalance,
                                  const std::string &pathName, const std::string &version, bool useArea,
                                  bool useBlemish, bool useDate, bool useDust, bool useRedeye, bool useScratch) {
  using dc_analyze::kDcAnalyzeFile;
  using dc_analyze::ownError;
  const char *const function = "DigitalCameraPath::dcAnalyze";
  // Stays false when a step throws, since the assignment after the inner lambda is then skipped;
  // the end of the method reads it.
  bool returned = false;
  error = orvGuard({function, kDcAnalyzeFile, __LINE__}, [&]() -> OrvErrorPtr {
    // The steps sit in a lambda of their own so that their many early returns pass through the one
    // place that sets `returned`.
    const OrvErrorPtr result = [&]() -> OrvErrorPtr {
      Capabilities found;
      // This also refuses a null scene, so the steps below may dereference it. Its error is
      // returned as it is, because the lookup already names this function and file.
      if (OrvErrorPtr status = findCapabilities(scene, useBalance, function, kDcAnalyzeFile, found);
          status != orvNoError)
        return status;
      OrvErrorPtr status;
      DcContext ctx;
      getDcContext(status, scene, &ctx);
      if (status != orvNoError) return orvPropagateError(status, function, kDcAnalyzeFile, __LINE__);

      OrvImageData sceneImage;
      // The wanted format is filled in before `getImage` is called: three bands with 12
      // significant bits, each sample packed in 16.
      sceneImage.packing = ORV_SINGLE_16;
      sceneImage.nBands = 3;
      sceneImage.bitsPerPixel = 12;
      if (status = scene->getImage(sceneImage); status != orvNoError)
        return orvPropagateError(status, function, kDcAnalyzeFile, __LINE__);
      dc_analyze::WorkImage work;
      OrvImageData &workImage = work.data;
      if (status = sceneImage.copyToPixelInterleaved(workImage); status != orvNoError)
        return orvPropagateError(status, function, kDcAnalyzeFile, __LINE__);
      // The format is checked before the clipping, which goes over the buffer as plain 16-bit
      // samples without looking at the image's description.
      dcVerifyImage(status, &workImage, pathName, version);
      if (status != orvNoError) return orvPropagateError(status, function, kDcAnalyzeFile, __LINE__);
      if (!clipToCodeValues(workImage))
        return ownError("Error clipping analysis image", function, __LINE__);

      // Noise is given the scene alone and not the clipped copy.
      analyzeNoise(status, scene, 0.0f, false, 0);
      if (status != orvNoError) return orvPropagateError(status, function, kDcAnalyzeFile, __LINE__);

      // With no balance step the shifts stay 0, 0, 0, and the later steps receive them so.
      std::int16_t shifts[3] = {0, 0, 0};
      bool balanceAnalysed = false;
      // `found.dsba` and `found.sba` are empty without `useBalance`; testing it first keeps them
      // from being dereferenced.
      if (useBalance && found.dsba->isAnalysisEnabled) {
        // The film scene balance and its order statistics run only for a
        // frame that takes their shifts: a camera frame carries no film
        // product code, which the order statistics need, and its digital
        // balance is read without them.
        if (ctx.useSba && found.sba->isAnalysisEnabled && !found.sba->isAnalysisComplete) {
          if (status = dc_analyze::runSceneBalance(scene, *found.sba, workImage, function); status != orvNoError)
            return status;
        }
        balanceAnalysed = true;
        if (status = found.dsba->analyze(scene, workImage); status != orvNoError)
          return orvPropagateError(status, function, kDcAnalyzeFile, __LINE__);
        if (status = found.dsba->getShifts(shifts); status != orvNoError)
          return orvPropagateError(status, function, kDcAnalyzeFile, __LINE__);
        // The scene balance overwrites the shifts just read. If the digital balance gave 10, 0, -5
        // and this one gives 20, 5, 0, the later steps see 20, 5, 0.
        if (ctx.useSba) {
          if (status = found.sba->getShifts(shifts); status != orvNoError)
            return orvPropagateError(status, function, kDcAnalyzeFile, __LINE__);
        }
      }

      if (found.color->isAnalysisEnabled) {
        // Set whenever the step runs, even if the buttons turn out not to have moved.
        balanceAnalysed = true;
        // The buttons start from the balance found so far; whether they
        // moved is told by the analysis, not by this call.
        found.color->setInputValues(shifts[0], shifts[1], shifts[2]);
        if (status = found.color->analyze(scene); status != orvNoError)
          return orvPropagateError(status, function, kDcAnalyzeFile, __LINE__);
        found.color->getColorShifts(shifts[0], shifts[1], shifts[2]);
      }

      if (ctx.lighting != 0 && found.lighting->isAnalysisEnabled) {
        // After this step the shifts are used by the rendering tables alone. With `sra` switched
        // off the lighting result would go nowhere, so the combination is refused.
        if (!found.sra->isAnalysisEnabled) return ownError("Lighting Adjust enabled, Sra disabled", function, __LINE__);
        balanceAnalysed = true;
        found.lighting->setLighting(shifts[0], shifts[1], shifts[2]);
        if (status = found.lighting->analyze(scene, workImage, ctx.lighting); status != orvNoError)
          return orvPropagateError(status, function, kDcAnalyzeFile, __LINE__);
        found.lighting->getResults(shifts[0], shifts[1], shifts[2]);
      }

      // Tables completed earlier may rest on other shifts; clearing the mark lets them through the
      // test below. Without a balance step, complete tables are left alone.
      if (balanceAnalysed) found.sra->isAnalysisComplete = false;
      if (found.sra->isAnalysisEnabled && !found.sra->isAnalysisComplete) {
        float colourButton = 0, neutralButton = 0;
        // The buttons are read even when the colour analysis is off. Of the two values, only the
        // neutral one is passed on.
        found.color->getButtonValues(colourButton, neutralButton);
        double neutral = 0, greenMagenta = 0, illuminant = 0, grayPoint = 0;
        found.sra->convertRgbToNeuGmIll(neutral, greenMagenta, illuminant, grayPoint, shifts);
        // The neutral value goes in as its distance from the gray point, and the other two change
        // sign. A gray point of 1550, neutral 1500, green-magenta 20 and illuminant -30 arrive as
        // 50, -20 and 30.
        if (status = found.sra->analyze(scene, shifts, grayPoint - neutral, -greenMagenta, -illuminant, neutralButton);
            status != orvNoError)
          return orvPropagateError(status, function, kDcAnalyzeFile, __LINE__);
      }

      if (useArea) {
        CnAreaInfo areaInfo;
        areaInfo.flashState = flashStateOf(ctx.flashFire, ctx.hasIxInfo, ctx.ixInfo);
        // The area image is balanced by the area capability itself, not by
        // the shifts found above.
        const std::int16_t areaShifts[3] = {0, 0, 0};
        analyzeArea(status, scene, areaShifts, false, false, nullptr, &areaInfo);
        if (status != orvNoError) return orvPropagateError(status, function, kDcAnalyzeFile, __LINE__);
      }

      if (found.sharpenAdjust->isAnalysisEnabled) {
        std::int32_t resolution = -1;
        float compression = 0;
        // Absent entries come back as -1 and -1.0 and are passed on like that; an unreadable one
        // ends the analysis before the defects are reached.
        if (status = dc_analyze::readSharpeningInputs(scene, resolution, compression, function);
            status != orvNoError)
          return status;
        if (status = found.sharpenAdjust->analyze(scene, compression, resolution, 0.0f, 0.0f, 0.0f, 0.0f);
            status != orvNoError)
          return orvPropagateError(status, function, kDcAnalyzeFile, __LINE__);
      }

      // The defect analysis takes flags for what to leave out, hence the negations: `useDust` true
      // arrives as false. The call is made even when all five kinds are left out.
      analyzeDefects(status, scene, &workImage, !useBlemish, !useDate, !useDust, !useRedeye, !useScratch);
      return orvPropagateError(status, function, kDcAnalyzeFile, __LINE__);
    }();
    // Reached on failure as well as on success, since a returned error already carries its
    // context.
    returned = true;
    return result;
  });
  // An exception's error gets this method's context once more.
  if (!returned) error = orvPropagateError(error, function, kDcAnalyzeFile, __LINE__);
}
