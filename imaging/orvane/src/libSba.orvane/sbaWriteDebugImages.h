// Pass 1's debug images, asked for by a parameter set's writeDebugImages:
// the sampled planes as a 36 x 24 three-band image "<scene>-pax" and the
// sampling's per-sample flags as a one-band image "<scene>-edge", written
// by the engine's debug handler into <debugDir>\<order>. Without a handler
// a note "<scene>-WarningMessage.txt" there says how to get one.
//
// The folder comes from a parameter file, so it is taken only as a folder
// under the working folder (the one debug root): one that names a place of
// its own or climbs out ("..") gets nothing written. Debug output never
// fails the analysis.
#pragma once

#include <cstdint>
#include <string>

#include "OrvScene.h"
#include "SbaParams.h"
#include "SbaRecords.h"

// `planes`: the first three of the sampling's planes, 864 samples each.
// Answers the folder written to (empty when nothing was written).
std::string sbaWriteDebugImages(const SbaParams &params, const OrvScenePtr &scene, const std::int16_t *planes,
                                const SbaFrameStats &work);
