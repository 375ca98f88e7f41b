// The two-stage roll analysis of the colour-negative paths: an order-wide
// pass that builds one CnContext per usable scene (a private copy of its
// analysis image and its colour-negative settings) and balances the roll
// over them, then each record's scene-specific pass. The four paths differ
// only in the switches of CnRollPlan.
#pragma once

#include <functional>
#include <string>

#include "CnContextList.h"
#include "OrvOrder.h"
#include "OrvProcessingPath.h"
#include "cnStepRunner.h"
#include "orvGuard.h"

struct CnRollPlan {
  // The order-wide pass's function text and the path's source file.
  const char *orderWideFunction;
  const char *file;
  // The order's noise estimate ("aneOrder") runs before the scenes.
  bool runsAneOrder;
  // The copy is band-interleaved (else pixel-interleaved) and checked by the
  // path's own verifyImage (else the family's check).
  bool premiumCopy;
  // The copy is clipped; otherwise the scene's stored image is, after the
  // copy was taken, so that the copy keeps the values as scanned.
  bool clipsCopy;
  // Flags set in each record.
  bool sharpeningAndFugc;
  bool flesh, pan, filmLut, scpLut, color;
  // Handed to the order's balance as its second-pass switch.
  bool fastray;
  // The scanner table's balance and the second order balance after it.
  bool scpLutBalance;
};

// The order-wide pass, filling `list`; inside its own catch wrapper.
OrvErrorPtr cnAnalyzeOrderWide(const CnRollPlan &plan, OrvProcessingPath &path, CnStepRunner &runner,
                               const DroskSmartPtr<OrvOrder> &order, CnContextList &list);

using CnOrderWidePass = std::function<OrvErrorPtr(const DroskSmartPtr<OrvOrder> &, CnContextList &)>;
using CnSceneSpecificPass = std::function<OrvErrorPtr(CnContext &)>;

// A path's two passes, bound to the path.
struct CnPasses {
  CnOrderWidePass orderWide;
  CnSceneSpecificPass sceneSpecific;
};
template <class Path>
CnPasses cnPassesOf(Path &path, OrvErrorPtr (Path::*orderWide)(const DroskSmartPtr<OrvOrder> &, CnContextList &),
                    OrvErrorPtr (Path::*sceneSpecific)(CnContext &)) {
  return {[&path, orderWide](const DroskSmartPtr<OrvOrder> &order, CnContextList &list) {
            return (path.*orderWide)(order, list);
          },
          [&path, sceneSpecific](CnContext &record) { return (path.*sceneSpecific)(record); }};
}

// The record of the paths that run every balance step (CN-Enhanced,
// CN-Premium): sharpening, Fugc, flesh, pan, film and scanner tables, and
// the colour shifts where asked.
CnContext cnFullRecord(bool colourShifts);

// analyzeOrder: the order-wide pass, then each record's pass until the
// first failure; the copies are freed on every way out and an error gains
// the site's context.
OrvErrorPtr cnAnalyzeOrder(const OrvGuardSite &site, const DroskSmartPtr<OrvOrder> &order, const CnPasses &passes);

// One scene analysed against its whole roll: the order-wide pass over the
// scene's order, then the pass of this scene's record only (none when its
// image was not usable: no error).
OrvErrorPtr cnAnalyzeSceneThroughRoll(const OrvGuardSite &site, const DroskSmartPtr<OrvScene> &scene,
                                      const CnPasses &passes);

// The record's switches as a trace shows them ("flesh pan color").
std::string cnFlagsOf(const CnContext &record);

// Code 1 of a clip that failed, as the paths report it.
OrvErrorPtr cnClipFailure(const char *file, std::int32_t line);

// The flag word of a record's IX block says the flash fired.
bool cnIxFlashFired(const CnContext &record);
