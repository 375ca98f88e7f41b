// The roll analysis most paths share: each scene of the order in list order
// through the path's own analyzeScene (its virtual slot, so a derived
// path's version runs), stopping at the first failing scene. Scenes before
// it keep their results; later ones are not analysed. Runs inside the
// catch wrapper of `site`.
#pragma once

#include "OrvOrder.h"
#include "OrvProcessingPath.h"
#include "orvGuard.h"

// With `addsContext` the failing scene's error gains the site's context;
// without, it is returned as the scene gave it.
OrvErrorPtr orvAnalyzeOrderScenes(OrvProcessingPath &path, const DroskSmartPtr<OrvOrder> &order,
                                  const OrvGuardSite &site, bool addsContext);
