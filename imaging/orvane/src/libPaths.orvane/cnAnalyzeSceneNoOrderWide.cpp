/*
 * Analyses one scene as a chain of named steps that fill a shared record: the image is copied,
 * clipped and sent through the tables, the balances run their second pass, and the path's
 * scene-specific pass receives the record if no step failed. CnPathSteps carries the first part's
 * failures, so they are checked at a few points and not after each step. cnAnalyzeSceneByKey
 * stands in front and chooses between a given single-scene analysis and the recomputed roll.
 */
#include "cnAnalyzeSceneNoOrderWide.h"

#include "OrvFilmLutCapability.h"
#include "OrvFosCapability.h"
#include "OrvSCPLutCapability.h"
#include "OrvSbaCapability.h"
#include "OrvScene.h"
#include "cnPathSteps.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathCommonClipLut.h"
#include "pathFindCapability.h"
#include "pathUtils.h"

namespace cn_analyze_scene_no_order_wide {

// A three-band table capability applied to the copy when its analysis is on.
template <class Lut>
void applyTable(CnPathSteps &steps, const char *name, const char *kind, const PathSite &site, CnContext &record) {
  // The capability's name is part of the step's name, which keeps the two uses apart for the
  // runner. A failed look-up fails the step, while a table whose analysis is off leaves the copy
  // unchanged and succeeds.
  steps.step({"apply", name}, [&]() -> OrvErrorPtr {
    DroskSmartPtr<Lut> table;
    if (OrvErrorPtr status = pathFindCapability(*record.scene, name, kind, site, table); status != orvNoError)
      return status;
    return table->isAnalysisEnabled ? table->apply(record.analysisImage) : orvNoError;
  });
}

}  // namespace cn_analyze_scene_no_order_wide

OrvErrorPtr cnAnalyzeSceneNoOrderWide(const CnNoOrderWidePlan &plan, CnStepRunner &runner,
                                      const DroskSmartPtr<OrvScene> &scene, const CnSceneSpecificPass &sceneSpecific) {
  namespace here = cn_analyze_scene_no_order_wide;
  const OrvGuardSite site{plan.function, plan.file, __LINE__};
  const PathSite lookUp{plan.function, plan.file, __LINE__};
  return orvGuard(site, [&]() -> OrvErrorPtr {
    CnContext record = cnFullRecord(true);
    // Declared after the record and therefore destroyed before it, on an early return or an
    // exception too. Its lifetime is what frees the record's image copy, so it must stay in this
    // scope.
    CnPendingSamples pending(record);
    CnPathSteps steps(runner, scene);
    // False has two causes: the check itself failed, or it ran and found the image too small. Only
    // the first is held in `steps`, so the second needs an error of its own.
    if (!steps.checkAnalysisImage()) {
      if (steps.failed()) return steps.result(site);
      return OrvError::create(1, plan.function, "Scene's analysis image is not OK (too small)", plan.file, __LINE__);
    }
    record.scene = scene;

    OrvImageData stored{ORV_METRIC_UNKNOWN, ORV_PIXEL_INTERLEAVED, ORV_SINGLE_16, 0, 0, 3, 12, 0, nullptr};
    steps.step({"getImage", ""}, [&] { return scene->getImage(stored); });
    if (plan.bandInterleaved)
      steps.step({"copyToBandInterleaved", ""}, [&] { return stored.copyToBandInterleaved(record.analysisImage); });
    else
      steps.step({"copyToPixelInterleaved", ""}, [&] { return stored.copyToPixelInterleaved(record.analysisImage); });
    // clip answers with a number instead of an error object, and anything but 0 is turned into a
    // failure of the step.
    steps.step({"clip", "copy"}, [&] {
      return pathCommonClipLut().clip(record.analysisImage) != 0 ? cnClipFailure(plan.file, __LINE__) : orvNoError;
    });
    steps.getCnContext(record);
    // The film table must come first, because the scanner table takes the film table's output as
    // its input. composeAreaTable chains the two in the same order.
    here::applyTable<OrvFilmLutCapability>(steps, "filmLut", "FilmLut", lookUp, record);
    here::applyTable<OrvSCPLutCapability>(steps, "scpLut", "SCPLut", lookUp, record);

    // These live outside the steps because one step fills them and later ones use them.
    DroskSmartPtr<OrvSbaCapability> sba, afterSba;
    DroskSmartPtr<OrvFosCapability> fos, afterFos;
    // The scene holds the balances and its order holds their statistics, so a scene without an
    // order cannot be analysed this way. All four look-ups must succeed, even for a balance that
    // is switched off.
    steps.step({"findBalances", ""}, [&]() -> OrvErrorPtr {
      OrvOrder *owner = scene->getOwningOrder();
      if (owner == nullptr) return OrvError::create(1, plan.function, "Scene has no order.", plan.file, __LINE__);
      OrvErrorPtr status = pathFindCapability(*scene, "sba", "Sba", lookUp, sba);
      if (status == orvNoError) status = pathFindCapability(*owner, "fos", "Fos", lookUp, fos);
      if (status == orvNoError) status = pathFindCapability(*owner, "afterSCPLutFos", "Fos", lookUp, afterFos);
      if (status == orvNoError) status = pathFindCapability(*scene, "afterSCPLutSba", "Sba", lookUp, afterSba);
      return status;
    });
    steps.step({"analyzePass2", "sba"},
               [&] { return sba->isAnalysisEnabled ? sba->analyzePass2(scene, fos.get(), false) : orvNoError; });
    // (Missing only when a test's runner stood in for the look-up.)
    if (!steps.failed() && afterSba && afterSba->isAnalysisEnabled) {
      steps.step({"analyzePass2", "afterSCPLutSba"},
                 [&] { return afterSba->analyzePass2(scene, afterFos.get(), false); });
      // Read after the second pass, so the record gets the density as that pass left it. Without
      // the item the three values become 0, 0, 0.
      steps.step({"readDmin", ""}, [&]() -> OrvErrorPtr {
        OrvSceneContextPtr context;
        if (OrvErrorPtr status = scene->getSceneContext(context); status != orvNoError) return status;
        std::int16_t dmin[3] = {0, 0, 0};
        void *buffer = dmin;
        if (OrvErrorPtr status = context->find("dmin", &buffer, sizeof dmin, true); status != orvNoError) return status;
        for (int k = 0; k < 3; ++k) record.dmin[k] = buffer != nullptr ? dmin[k] : std::int16_t{0};
        return orvNoError;
      });
      // setShifts needs the outcome of both balances, so it follows both passes. With the second
      // balance off this step is skipped, and the record's shifts stay as they were.
      steps.step({"setShifts", ""}, cnReported([&](OrvErrorPtr &error) {
                   DroskSmartPtr<OrvSCPLutCapability> scpLut;
                   if ((error = pathFindCapability(*scene, "scpLut", "SCPLut", lookUp, scpLut)) != orvNoError) return;
                   ColorNegativePath::setShifts(error, sba.get(), afterSba.get(), scpLut.get(), record.balance.shifts);
                 }));
    }
    if (steps.failed()) return steps.result(site);
    return orvPropagateError(sceneSpecific(record), plan.function, plan.file, __LINE__);
  });
}

OrvErrorPtr cnAnalyzeSceneByKey(const OrvGuardSite &site, const DroskSmartPtr<OrvScene> &scene,
                                const std::function<OrvErrorPtr()> &noOrderWide, const CnPasses &passes) {
  // Stays true when the scene has no context or no such item, so the stored statistics are the
  // default.
  bool storedStatistics = true;
  const OrvErrorPtr status = orvGuard(site, [&]() -> OrvErrorPtr {
    if (!scene) return OrvError::create(1, site.function, "Parameter scene is null.", site.file, site.line);
    OrvSceneContextPtr context;
    if (OrvErrorPtr error = scene->getSceneContext(context); error != orvNoError || !context) return error;
    unsigned char value = 1;
    void *buffer = &value;
    if (OrvErrorPtr error = context->find("_OrvaneAnalyzeSceneNoOrderWide_", &buffer, 1, true); error != orvNoError)
      return error;
    // A byte of 0 selects the roll; 1, or another nonzero value such as 255, selects the stored
    // statistics.
    storedStatistics = buffer == nullptr || value != 0;
    return orvNoError;
  });
  if (status != orvNoError) return orvPropagateError(status, site.function, site.file, site.line);
  // The chosen analysis runs outside the guard above and has to turn its own exceptions into
  // errors, as cnAnalyzeSceneNoOrderWide does with its own orvGuard.
  return storedStatistics ? noOrderWide() : cnAnalyzeSceneThroughRoll(site, scene, passes);
}
