/*
 * Binds one frame's inputs to a pcode, fills its zone items when sample planes are given, then
 * runs its programs in order on one shared stack and gathers the marked results. The first code
 * other than kSbaOk ends the run and leaves the outputs unwritten.
 */
#include <cstdlib>

#include "SbaCodes.h"
#include "SbaPcodeInterpreter.h"
#include "SbaPcodeProgram.h"
#include "SbaZoneStatistics.h"

std::int32_t SbaRunPcodeProgram(const std::int16_t *planes, SbaPcode *pcode, std::int32_t featureCount,
                                const std::int32_t *features, std::int32_t spare,
                                const std::int16_t *const *externalTables, std::int32_t *outputs,
                                std::int32_t weightSelector, std::int32_t *outputCount) {
  SbaPcodeProgram &p = pcode->program;
  p.featureCount = featureCount;
  p.features = features;
  p.spare = spare;
  p.externalTables = externalTables;
  auto *stack = static_cast<std::int32_t *>(std::malloc(sizeof(std::int32_t) * SbaPcodeInterpreter::kStackWords));
  if (stack == nullptr) return kPcodeNoStack;
  std::int32_t result = kSbaOk;
  if (planes != nullptr) result = SbaZoneStatistics(&p, planes, weightSelector);
  SbaPcodeInterpreter interpreter(p, stack);
  for (std::int32_t i = 0; result == kSbaOk && i < p.programCount; ++i) result = interpreter.run(p.programs[i]);
  // Words left on the stack after the last program count as a failure, reported as 1.
  if (result == kSbaOk && interpreter.depth() != 0) result = 1;
  if (result == kSbaOk) {
    std::int32_t n = 0;
    // Results are packed: if programs 0 and 2 are marked, they land in outputs[0] and outputs[1].
    for (std::int32_t i = 0; i < p.programCount; ++i)
      if (p.programs[i].isOutput) outputs[n++] = p.programs[i].result;
    *outputCount = p.outputCount;
  }
  std::free(stack);
  return result;
}
