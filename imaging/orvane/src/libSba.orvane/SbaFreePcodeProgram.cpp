/*
 * Releases what SbaParsePcodeProgram allocated, the arrays inside histograms and networks before
 * the tables that point to them, and leaves an empty program, even after a parse that stopped
 * halfway.
 */
#include <cstdlib>

#include "SbaPcodeProgram.h"

void SbaFreePcodeProgram(SbaPcodeProgram *program) {
  if (program == nullptr) return;
  SbaPcodeProgram &p = *program;
  for (std::int32_t i = 0; p.histograms != nullptr && i < p.histogramCount; ++i) std::free(p.histograms[i].bins);
  for (std::int32_t i = 0; p.networks != nullptr && i < p.networkCount; ++i) {
    std::free(p.networks[i].sizes);
    std::free(p.networks[i].weights);
    std::free(p.networks[i].scales);
  }
  std::free(p.zones);
  std::free(p.items);
  std::free(p.programs);
  std::free(p.words);
  std::free(p.histograms);
  std::free(p.weightTables);
  std::free(p.networks);
  std::free(p.lookupTables);
  // The word range outlives the reset, since the parser reads from position.
  const std::int16_t *position = p.position, *end = p.end;
  p = SbaPcodeProgram{};
  p.position = position, p.end = end;
}
