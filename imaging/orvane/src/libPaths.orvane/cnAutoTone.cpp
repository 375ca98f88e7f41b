/*
 * Runs the enabled tone capabilities of a scene in a fixed order, so that later ones work on the
 * table left by earlier ones. CNA, DRA and contrast adjustment can each replace that table, while
 * the tone helper supplies an aggressiveness for the contrast step. AST, PFD and Citras come last
 * and read the final table. A disabled capability is passed over and the earlier table stays
 * current. The first failure ends the run, with the context still holding the table of the last
 * stage that finished, if there was one.
 */
#include <cstdint>

#include "OrvAstCapability.h"
#include "OrvCitrasCapability.h"
#include "OrvCnaCapability.h"
#include "OrvCnaParams.h"
#include "OrvCnaResults.h"
#include "OrvContrastAdjustCapability.h"
#include "OrvDraCapability.h"
#include "OrvDraResults.h"
#include "OrvPfdCapability.h"
#include "OrvToneHelperCapability.h"
#include "cnMethods.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathFindCapability.h"

namespace cn_auto_tone {

const char *const kCnAutoToneFile = "orvane/src/libPaths.orvane/cnMethods";
constexpr std::int32_t kCnaTableSize = 4096;

}  // namespace cn_auto_tone

// Changes ctx->userContrast in some cases as well as the tone table, so a caller can't count on
// its contrast setting surviving the call.
void ColorNegativePath::analyzeAutoTone(OrvErrorPtr &error, DroskSmartPtr<OrvScene> scene, OrvImageData *image,
                                        CnContext *ctx) {
  namespace here = cn_auto_tone;
  const char *const function = "ColorNegativePath::analyzeAutoTone";
  const char *const file = here::kCnAutoToneFile;
  error = orvGuard({function, file, 31}, [&]() -> OrvErrorPtr {
    if (!scene || image == nullptr || ctx == nullptr)
      return OrvError::create(105, function, "Parameter scene, image or context is null.", file, 33);
    // Dropped first, so that a failure or a run with no stage enabled can't leave the table of an
    // earlier analysis.
    ctx->setToneLut(nullptr, nullptr);
    const std::int16_t *table = nullptr;
    OrvCapabilityPtr tableOwner;
    // Changes together with table: 4096 after CNA, then the size DRA or contrast adjustment
    // reports. It stays 0 beside a null table when none of them ran.
    std::int32_t tableSize = 0;
    const std::int32_t *luminance = nullptr;
    const std::int32_t *edges = nullptr;
    bool elmo = false;
    std::int32_t elmoAggressiveness = 1;
    std::int32_t helperAggressiveness = 1;
    // The context points at the table of the last stage that finished.
    const auto take = [&](const std::int16_t *made, const OrvCapabilityPtr &owner) {
      table = made;
      tableOwner = owner;
      ctx->setToneLut(table, tableOwner);
    };

    DroskSmartPtr<OrvCnaCapability> cna;
    DroskSmartPtr<OrvDraCapability> dra;
    DroskSmartPtr<OrvToneHelperCapability> helper;
    DroskSmartPtr<OrvContrastAdjustCapability> contrast;
    DroskSmartPtr<OrvAstCapability> ast;
    DroskSmartPtr<OrvPfdCapability> pfd;
    DroskSmartPtr<OrvCitrasCapability> citras;
    // All lookups come before the first analysis, so a failed one ends the method before any stage
    // has run.
    if (OrvErrorPtr s = pathFindCapability(*scene, "cna", "Cna", {function, file, 57}, cna); s != orvNoError) return s;
    if (OrvErrorPtr s = pathFindCapability(*scene, "dra", "Dra", {function, file, 58}, dra); s != orvNoError) return s;
    if (OrvErrorPtr s = pathFindCapability(*scene, "toneHelper", "ToneHelper", {function, file, 59}, helper);
        s != orvNoError)
      return s;
    if (OrvErrorPtr s = pathFindCapability(*scene, "contrast", "ContrastAdjust", {function, file, 62}, contrast);
        s != orvNoError)
      return s;
    if (OrvErrorPtr s = pathFindCapability(*scene, "ast", "Ast", {function, file, 65}, ast); s != orvNoError) return s;
    if (OrvErrorPtr s = pathFindCapability(*scene, "pfd", "Pfd", {function, file, 66}, pfd); s != orvNoError) return s;
    if (OrvErrorPtr s = pathFindCapability(*scene, "citras", "Citras", {function, file, 67}, citras); s != orvNoError)
      return s;
    const auto failed = [&](const OrvErrorPtr &status, std::int32_t line, OrvErrorPtr &out) {
      out = orvPropagateError(status, function, file, line);
      return status != orvNoError;
    };
    OrvErrorPtr out;

    if (cna->isAnalysisEnabled) {
      if (failed(cna->analyze(scene, *image), 76, out)) return out;
      OrvCnaResults results = OrvCnaResults::fresh();
      if (failed(cna->getResults(results), 78, out)) return out;
      take(results.ToneScaleLut, OrvCapabilityPtr(cna.get()));
      tableSize = here::kCnaTableSize;
      luminance = results.LuminanceHist;
      edges = results.EdgeHist;
      OrvCnaParams params;
      if (failed(cna->getParams(params), 84, out)) return out;
      elmoAggressiveness = params.elmoAggressiveness;
      elmo = results.bElmoOccured;
    }
    if (dra->isAnalysisEnabled) {
      // With a table from CNA, DRA works from the histograms that came with it; otherwise it has
      // to analyze the image.
      if (failed(table != nullptr ? dra->analyzeData(scene, luminance, edges, table) : dra->analyze(scene, *image), 90,
                 out))
        return out;
      OrvDraResults results{};
      if (failed(dra->getResults(results), 93, out)) return out;
      tableSize = results.nSmallBins;
      take(results.DraLut, OrvCapabilityPtr(dra.get()));
    }
    if (helper->isAnalysisEnabled) {
      if (table != nullptr) {
        const float *exposure = &ctx->balance.exposureLevel;
        // The edge histogram decides here, not the table: with CNA off, DRA may have made a table,
        // but there are no histograms and the image is used.
        if (failed(edges != nullptr ? helper->analyze(scene, luminance, edges, exposure, table)
                                    : helper->analyze(scene, *image, exposure, table),
                   102, out))
          return out;
      }
      OrvToneHelperResults results;
      if (failed(helper->getResults(results), 106, out)) return out;
      helperAggressiveness = results.aggressiveness;
    }
    std::int32_t aggressiveness = helperAggressiveness;
    // An ELMO result overrules the helper's aggressiveness and turns contrast settings 3 to 6 into
    // 0. With a helper value of 2, an ELMO value of 3 and a setting of 5, the contrast step gets
    // setting 0 and aggressiveness 3. A setting of 1 or 7 is kept.
    if (elmo) {
      aggressiveness = elmoAggressiveness;
      if (ctx->userContrast >= 3 && ctx->userContrast <= 6) ctx->userContrast = 0;
    }
    if (contrast->isAnalysisEnabled) {
      if (failed(contrast->analyze(scene, ctx->userContrast, aggressiveness, table), 116, out)) return out;
      OrvContrastAdjustResults results;
      if (failed(contrast->getResults(results), 118, out)) return out;
      tableSize = results.lutSize;
      take(results.OutToneLut, OrvCapabilityPtr(contrast.get()));
    }
    if (ast->isAnalysisEnabled && failed(ast->analyze(scene, table), 122, out)) return out;
    if (pfd->isAnalysisEnabled && failed(pfd->analyze(scene, tableSize, table), 123, out)) return out;
    if (citras->isAnalysisEnabled && failed(citras->analyze(scene, tableSize, table), 124, out)) return out;
    // Setting 1 leaves the context without a table. The clearing waits until here because the
    // stages above still take the real one.
    if (ctx->userContrast == 1) ctx->setToneLut(nullptr, nullptr);
    return orvNoError;
  });
}
