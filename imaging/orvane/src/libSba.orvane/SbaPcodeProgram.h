// The program section of a pcode: parsing into the program record, the
// runner over a frame's features, and the release of what the parse made.
#pragma once

#include <cstdint>

#include "SbaPcode.h"

// Output programs a pcode may hold: the exposure record reads outputs 0 to
// 28 and keeps at most 104 predictors beyond output 30.
constexpr std::int32_t kSbaFewestPcodeOutputs = 31;
constexpr std::int32_t kSbaMostPcodeOutputs = 135;

// Reads the section from program->position up to program->end; 0 or a
// negative code (the program may then hold partial tables: free it).
std::int32_t SbaParsePcodeProgram(SbaPcodeProgram *program, std::int32_t selector);

// Runs every program over the features (planes may be null: no zone
// statistics); writes the output programs' results and their count.
std::int32_t SbaRunPcodeProgram(const std::int16_t *planes, SbaPcode *pcode, std::int32_t featureCount,
                                const std::int32_t *features, std::int32_t spare,
                                const std::int16_t *const *externalTables, std::int32_t *outputs,
                                std::int32_t weightSelector, std::int32_t *outputCount);

void SbaFreePcodeProgram(SbaPcodeProgram *program);
