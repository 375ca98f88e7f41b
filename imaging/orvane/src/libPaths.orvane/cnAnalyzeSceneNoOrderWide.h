// The single-scene analysis of CN-Enhanced and CN-Premium: one scene
// balanced against the roll statistics that the order's capabilities
// already hold ("fos", "afterSCPLutFos"), without building the other
// scenes' records, then the path's scene-specific pass. Only the record's
// own copy of the analysis image is changed (clipped, film and scanner
// tables applied); the copy is freed on every way out.
#pragma once

#include "CnContextList.h"
#include "cnRollAnalysis.h"

struct CnNoOrderWidePlan {
  const char *function;
  const char *file;
  // The copy is band-interleaved (else pixel-interleaved).
  bool bandInterleaved;
};

OrvErrorPtr cnAnalyzeSceneNoOrderWide(const CnNoOrderWidePlan &plan, CnStepRunner &runner,
                                      const DroskSmartPtr<OrvScene> &scene, const CnSceneSpecificPass &sceneSpecific);

// analyzeScene of those paths: `noOrderWide` unless the scene's
// "_OrvaneAnalyzeSceneNoOrderWide_" (1 byte; true when absent) is false,
// then the scene against its recomputed roll. A failed read of the key
// ends it with the site's context.
OrvErrorPtr cnAnalyzeSceneByKey(const OrvGuardSite &site, const DroskSmartPtr<OrvScene> &scene,
                                const std::function<OrvErrorPtr()> &noOrderWide, const CnPasses &passes);
