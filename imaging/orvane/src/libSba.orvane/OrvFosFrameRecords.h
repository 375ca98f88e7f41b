// What the order statistics read of each frame's scene-balance capability
// after its first pass: the frame's sampled planes, its switches, its work
// record, and the decoded pcode whose parameters the statistics use.
#pragma once

#include <cstdint>

#include "OrvCapability.h"
#include "SbaPcode.h"
#include "SbaRecords.h"

struct OrvFosFrameRecords {
  const std::int16_t *absDens = nullptr;
  const std::int8_t *ixData = nullptr;
  const SbaFrameStats *workspace = nullptr;
  const SbaPcode *pcode = nullptr;
};

// Fills `records` from a frame's capability and answers true, or false when
// the capability is not a scene-balance one: the scene-balance facade's
// reader (OrvSbaCapability::frameRecordsOf); null reads every frame as
// having none.
using OrvFosRecordsOf = bool (*)(OrvCapability *capability, OrvFosFrameRecords &records);
extern OrvFosRecordsOf orvFosFrameRecordsOf;
