/*
 * Analyses a roll in two stages: it collects a record for each usable scene and balances the order
 * over them, then runs a path's scene pass on all the records or on a single one. orderWide()
 * drives the first stage through addSceneRecord() and balanceOrder(). cnAnalyzeOrder() and
 * cnAnalyzeSceneThroughRoll() reach it through the callbacks in CnPasses, and each keeps its
 * record list on the stack, so records last for one call. The list is what links the stages, so
 * the order-wide pass has to finish before a scene pass starts.
 */
#include "cnRollAnalysis.h"

#include "OrvScene.h"
#include "ixFlashState.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "pathCommonClipLut.h"
#include "pathUtils.h"

namespace cn_roll_analysis {

// One usable scene's record, or none; any failure ends the pass.
OrvErrorPtr addSceneRecord(const CnRollPlan &plan, OrvProcessingPath &path, CnStepRunner &runner,
                           const OrvScenePtr &scene, CnContextList &list) {
  CnContext record;
  record.scene = scene;
  bool usable = false;
  OrvErrorPtr status =
      runner.run({"opuCheckAnalysisImage", ""},
                 cnReported([&](OrvErrorPtr &error) { opuCheckAnalysisImage(error, scene, &usable); }));
  // One return serves two cases. A failed check hands back its error and ends the roll, while an
  // unusable image hands back orvNoError and the scene is just left out. With 24 scenes and 2
  // unusable, the list ends up with 22 records.
  if (status != orvNoError || !usable) return status;

  // Set up before the copy is made, so that every early return below passes through its destructor
  // while the record is not yet in the list.
  CnPendingSamples pending(record);
  record.useAdaptSharp = plan.sharpeningAndFugc;
  record.useFugc = plan.sharpeningAndFugc;
  record.balance.useFlesh = plan.flesh;
  record.balance.usePan = plan.pan;
  record.balance.useFilmLut = plan.filmLut;
  record.balance.useScpLut = plan.scpLut;
  record.balance.applyShiftLuts = plan.color;
  // The shifts start at zero before the balance steps receive the record.
  for (std::int16_t &shift : record.balance.shifts) shift = 0;

  // The stored image: its samples stay the scene's.
  OrvImageData stored{ORV_METRIC_UNKNOWN, ORV_PIXEL_INTERLEAVED, ORV_SINGLE_16, 0, 0, 3, 12, 0, nullptr};
  if ((status = runner.run({"getImage", ""}, [&] { return scene->getImage(stored); })) != orvNoError) return status;
  // premiumCopy selects both the sample layout here and the check that follows, so the two choices
  // have to stay paired.
  status = plan.premiumCopy ? runner.run({"copyToBandInterleaved", ""},
                                         [&] { return stored.copyToBandInterleaved(record.analysisImage); })
                            : runner.run({"copyToPixelInterleaved", ""},
                                         [&] { return stored.copyToPixelInterleaved(record.analysisImage); });
  if (status != orvNoError) return status;
  status = plan.premiumCopy
               ? runner.run({"verifyImage", "path"}, [&] { return path.verifyImage(record.analysisImage); })
               : runner.run({"verifyImage", "family"}, cnReported([&](OrvErrorPtr &error) {
                              ColorNegativePath::verifyImage(error, &record.analysisImage);
                            }));
  if (status != orvNoError) return status;
  // A reference, so the clip works in place on whichever image is chosen. It has to stay below the
  // copy: clipped earlier, the stored image would pass its clipped values on to the record.
  OrvImageData &clipped = plan.clipsCopy ? record.analysisImage : stored;
  status = runner.run({"clip", plan.clipsCopy ? "copy" : "stored"}, [&] {
    // The clip reports failure as a nonzero number, which is turned into an error object here so
    // that the runner sees the same kind of status as from other steps.
    return pathCommonClipLut().clip(clipped) != 0 ? cnClipFailure(plan.file, __LINE__) : orvNoError;
  });
  if (status != orvNoError) return status;
  if ((status = runner.run({"getCnContext", ""}, cnReported([&](OrvErrorPtr &error) {
                             ColorNegativePath::getCnContext(error, scene, &record);
                           }))) != orvNoError)
    return status;
  // The flags text is built after getCnContext() has had the record, so it shows the switches that
  // the pre-balance really gets.
  if ((status = runner.run({"analyzePreBalance", cnFlagsOf(record)}, cnReported([&](OrvErrorPtr &error) {
                             ColorNegativePath::analyzePreBalance(error, scene, &record.analysisImage, &record.balance);
                           }))) != orvNoError)
    return status;
  // Reached only when every step succeeded, so the list never holds a half-prepared record.
  list.append(record);
  return orvNoError;
}

OrvErrorPtr balanceOrder(CnStepRunner &runner, const DroskSmartPtr<OrvOrder> &order, CnContextList &list,
                         bool afterScpLut, bool fastray) {
  // The detail tells the two balances apart: a first pass over 22 records with fastray reads
  // "first fastray scenes=22", the later one "afterSCPLut scenes=22". An empty list still makes
  // the call, with "scenes=0".
  const std::string detail = std::string(afterScpLut ? "afterSCPLut" : "first") + (fastray ? " fastray" : "") +
                             " scenes=" + std::to_string(list.size());
  return runner.run({"analyzeBalanceOrder", detail}, cnReported([&](OrvErrorPtr &error) {
                      ColorNegativePath::analyzeBalanceOrder(error, order, &list.records(), afterScpLut, fastray);
                    }));
}

OrvErrorPtr orderWide(const CnRollPlan &plan, OrvProcessingPath &path, CnStepRunner &runner,
                      const DroskSmartPtr<OrvOrder> &order, CnContextList &list) {
  // Checked before anything else because the scene loop below dereferences the order.
  if (!order) return OrvError::create(1, plan.orderWideFunction, "Parameter order is null.", plan.file, __LINE__);
  if (plan.runsAneOrder) {
    if (OrvErrorPtr error = runner.run({"analyzeAneOrder", ""}, cnReported([&](OrvErrorPtr &reported) {
                                         ColorNegativePath::analyzeAneOrder(reported, order);
                                       }));
        error != orvNoError)
      return error;
  }
  for (auto scene = order->beginScenes(); scene != order->endScenes(); ++scene)
    if (OrvErrorPtr error = addSceneRecord(plan, path, runner, *scene, list); error != orvNoError) return error;
  // Needs all records in place, so it runs after the scene loop. The plan's fastray switch applies
  // to this balance; the one at the end passes false.
  if (OrvErrorPtr error = balanceOrder(runner, order, list, false, plan.fastray); error != orvNoError) return error;
  if (!plan.scpLutBalance) return orvNoError;
  // A scene whose scanner table cannot be balanced keeps its first
  // balance; the roll goes on.
  for (CnContext &record : list.records())
    (void)runner.run({"analyzeScpLutBalance", ""}, cnReported([&](OrvErrorPtr &error) {
                       ColorNegativePath::analyzeScpLutBalance(error, order, &record);
                     }));
  // Runs even when some scanner table balances failed, over the full list. Unlike those, a failure
  // here is returned.
  return balanceOrder(runner, order, list, true, false);
}

// The whole order is analysed to serve one scene. Calling this for each of 24 scenes repeats the
// order-wide pass 24 times, where cnAnalyzeOrder() runs it once.
OrvErrorPtr throughRoll(const OrvGuardSite &site, const DroskSmartPtr<OrvScene> &scene, const CnPasses &passes) {
  if (!scene) return OrvError::create(1, site.function, "Parameter scene is null.", site.file, site.line);
  OrvOrder *owner = scene->getOwningOrder();
  if (owner == nullptr) return OrvError::create(1, site.function, "Scene has no order.", site.file, site.line);
  CnContextList list;
  if (OrvErrorPtr error = passes.orderWide(DroskSmartPtr<OrvOrder>(owner), list); error != orvNoError) return error;
  // Scenes are matched by address, so the caller must pass the same object that the order iterates
  // over, not an equal copy.
  for (CnContext &record : list.records())
    if (record.scene.get() == scene.get()) return passes.sceneSpecific(record);
  return orvNoError;
}

}  // namespace cn_roll_analysis

OrvErrorPtr cnAnalyzeOrderWide(const CnRollPlan &plan, OrvProcessingPath &path, CnStepRunner &runner,
                               const DroskSmartPtr<OrvOrder> &order, CnContextList &list) {
  const OrvGuardSite site{plan.orderWideFunction, plan.file, __LINE__};
  return orvGuard(site, [&]() -> OrvErrorPtr {
    // Called on success as well, so orvPropagateError has to hand orvNoError back unchanged for
    // the callers' comparisons to work.
    return orvPropagateError(cn_roll_analysis::orderWide(plan, path, runner, order, list), plan.orderWideFunction,
                             plan.file, __LINE__);
  });
}

OrvErrorPtr cnAnalyzeOrder(const OrvGuardSite &site, const DroskSmartPtr<OrvOrder> &order, const CnPasses &passes) {
  return orvGuard(site, [&]() -> OrvErrorPtr {
    // Declared inside the guarded lambda, so the list is destroyed on a normal return and on an
    // exception alike.
    CnContextList list;
    OrvErrorPtr status = passes.orderWide(order, list);
    // The status is tested before each record, so a failed order-wide pass runs no scene pass. If
    // record 3 of 10 fails, records 4 to 10 are not run, and nothing here undoes the first two.
    for (auto record = list.records().begin(); status == orvNoError && record != list.records().end(); ++record)
      status = passes.sceneSpecific(*record);
    return orvPropagateError(status, site.function, site.file, site.line);
  });
}

OrvErrorPtr cnAnalyzeSceneThroughRoll(const OrvGuardSite &site, const DroskSmartPtr<OrvScene> &scene,
                                      const CnPasses &passes) {
  return orvGuard(site, [&]() -> OrvErrorPtr {
    return orvPropagateError(cn_roll_analysis::throughRoll(site, scene, passes), site.function, site.file, site.line);
  });
}

// Sets switches only; the scene and the image are left for the caller to fill. With colourShifts
// false, cnFlagsOf() gives "flesh pan filmLut scpLut sharpening fugc".
CnContext cnFullRecord(bool colourShifts) {
  CnContext record;
  record.useAdaptSharp = true;
  record.useFugc = true;
  record.balance.useFlesh = true;
  record.balance.usePan = true;
  record.balance.useFilmLut = true;
  record.balance.useScpLut = true;
  record.balance.applyShiftLuts = colourShifts;
  return record;
}

std::string cnFlagsOf(const CnContext &record) {
  std::string flags;
  // The space goes in only when a name is already there, so the text has none at either end. Flesh
  // and Fugc alone give "flesh fugc", and no switch gives an empty string.
  const auto add = [&flags](bool set, const char *name) {
    if (!set) return;
    if (!flags.empty()) flags += ' ';
    flags += name;
  };
  add(record.balance.useFlesh, "flesh");
  add(record.balance.usePan, "pan");
  add(record.balance.useFilmLut, "filmLut");
  add(record.balance.useScpLut, "scpLut");
  add(record.balance.applyShiftLuts, "color");
  add(record.useAdaptSharp, "sharpening");
  add(record.useFugc, "fugc");
  return flags;
}

// File and line come from the caller, so the error points at the clip that failed and not at this
// helper.
OrvErrorPtr cnClipFailure(const char *file, std::int32_t line) {
  return OrvError::create(1, "OrvCommonClipLut::m_clipShort.clip()", "Error clipping analysis image", file, line);
}

bool cnIxFlashFired(const CnContext &record) { return ixFlashFired(record.ixInfo); }
