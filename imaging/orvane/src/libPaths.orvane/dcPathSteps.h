// The steps that the digital-camera paths share around the method group:
// the gated analysis and export, the debug handler's gate and the pack
// stored in the scene, each with the calling path's context on failure.
#pragma once

#include <cstdint>
#include <string>

#include "OrvParameterPack.h"
#include "OrvScene.h"
#include "pathFindCapability.h"

// With a debug handler the 107-pixel gate is lifted, so that small images
// can be looked at; an image without samples still stops there.
OrvErrorPtr dcDebugImageLarge(const DroskSmartPtr<OrvScene> &scene, bool &large, const PathSite &site);

// What a digital-camera path hands the method group: whether the digital
// scene balance takes part, area, the five defect kinds (blemish, date,
// dust, redeye, scratch) and, for the export, noise.
struct DcSwitches {
  bool balance;
  bool area;
  bool defects[5];
  bool noise;
};

// The shared scene analysis: the 107-pixel gate (a small image is left
// unanalysed without error), the method group's analysis under the path's
// name and version, then the debug text with `letter`.
OrvErrorPtr dcGatedAnalysis(const DroskSmartPtr<OrvScene> &scene, const DcSwitches &switches,
                            const std::string &name, const std::string &version, bool debugTextBalance, char letter,
                            const PathSite &site);

// The shared export: the gate (an empty pack for a small image), the
// method group's export into a new pack, the pack stored.
OrvErrorPtr dcGatedExport(const DroskSmartPtr<OrvScene> &scene, const DcSwitches &switches, const PathSite &site);

// The two code values at which DC-Premium samples its shifted tables for
// the black points: black, and black minus the truncation of -75 times the
// noise multiplier. Both come from a parameter file, so each is kept inside
// the 4096 entries of the tables.
void dcBlackPointCodeValues(std::int32_t black, double noiseSigmaMult, std::int32_t (&codeValues)[2]);

// `pack` handed to the scene, which owns it from then on.
OrvErrorPtr dcStorePack(const DroskSmartPtr<OrvScene> &scene, const DroskSmartPtr<OrvParameterPack> &pack,
                        const PathSite &site);
