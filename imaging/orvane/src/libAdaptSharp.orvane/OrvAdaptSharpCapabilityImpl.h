// Adaptive sharpening for one scene: the parameter set that "adaptSharp.map"
// picks for the scene, and the scene's three-band noise table turned into
// the one-band neutral table the sharpening reads, both exported as the
// operand "adaptSharp".
#pragma once

#include "orvNoError.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "OrvAdaptSharpParams.h"
#include "OrvAdaptSharpResults.h"
#include "OrvCapabilityParameterPack.h"
#include "OrvNoiseTable.h"
#include "OrvObject.h"
#include "OrvScene.h"

class OrvAdaptSharpCapabilityImpl : public OrvObject {
 public:
  // With `params`: a copy of them (until the first analysis selects again).
  // Without: the scene must belong to an order and have a context; the
  // selected set, or the defaults when none is selected.
  OrvAdaptSharpCapabilityImpl(const OrvScenePtr &scene, const OrvAdaptSharpParams *params);
  ~OrvAdaptSharpCapabilityImpl() override;
  OrvAdaptSharpCapabilityImpl(const OrvAdaptSharpCapabilityImpl &) = delete;
  OrvAdaptSharpCapabilityImpl &operator=(const OrvAdaptSharpCapabilityImpl &) = delete;

  // Selects the set again, copies the noise table and derives the neutral
  // table with the per-band code shifts, the optional neutral look-up table
  // (codeCount codes) and, when `useToneDiffDelta`, the set's toneDiffDelta
  // as slope half-width (else 0). The arrays are reused while the table's
  // size stays; a failure leaves the results as far as they got.
  OrvErrorPtr analyze(const OrvScenePtr &scene, const OrvNoiseTablePtr &noiseTable, const std::int16_t aShift[3],
                      const std::int16_t *paNeutralLut, bool useToneDiffDelta);
  // A new pack "adaptSharp" holding the operand with the set and results.
  OrvErrorPtr exportPack(OrvCapabilityParameterPackPtr &pack);
  // Both arrays anew: rows x cols and rows doubles; 202 "Failed in 'new
  // double []'." leaves neither.
  OrvErrorPtr allocateMemory(std::int32_t rows, std::int32_t cols);
  // Installs the files of `directory` (<install>\dataPathItems\adaptSharp)
  // and its mapping "adaptSharp.map", then the product-code table.
  static OrvErrorPtr initialize(const std::string &directory);

  // Copies of the set and of the results, for the facade; the copied
  // results point at this object's tables.
  OrvErrorPtr getParams(OrvAdaptSharpParams &out) const {
    out = params;
    return orvNoError;
  }
  OrvErrorPtr getResults(OrvAdaptSharpResults &out) const {
    out = results;
    return orvNoError;
  }

  // The set, then the results.
  std::ostream &print(std::ostream &stream) const;

  OrvAdaptSharpParams params;
  // Its arrays are this object's own (see allocateMemory).
  OrvAdaptSharpResults results;

 private:
  // The selected set, or the defaults when there is none.
  void selectParams(const OrvSceneContextPtr &context);

  std::unique_ptr<double[]> originalTable;
  std::unique_ptr<double[]> updatedTable;
};
