// The per-order half of noise estimation: gathers the sample and residual
// images that the scenes left in their portfolios, runs the estimator over
// all of them and hands out the result as a noise table keyed "ANE
// Generated", built on first demand after each analysis and shared until
// the next. Used by one thread at a time.
#pragma once

#include <optional>
#include <ostream>

#include "Ane.h"
#include "OrvAneDpi.h"
#include "OrvNoiseTable.h"
#include "OrvObject.h"
#include "OrvOrder.h"

class OrvAneOrderCapabilityImpl : public OrvObject {
 public:
  // The DPI selected for the order's first scene configures the
  // estimator; 1 "Cannot construct with zero scenes." for an empty order.
  explicit OrvAneOrderCapabilityImpl(const OrvOrderPtr &order);
  ~OrvAneOrderCapabilityImpl() override;

  // Every scene with both portfolio images adds a pair; with at least one
  // pair the estimator runs. The cached table is dropped either way.
  OrvErrorPtr analyze(const OrvOrderPtr &order);
  // 1 "Too few images used for ANE." below minNumImages; else the table:
  // codeValueMax + 1 entries a band (every 12-bit code has its entry),
  // interpolated between the bin centres.
  OrvErrorPtr getResults(OrvNoiseTablePtr &table);
  // The DPI's header lines, then the estimator at the engine's dump level.
  std::ostream &print(std::ostream &stream);

  OrvAneDpi dpi;
  // Built once the DPI is chosen, with its settings; none when the
  // construction failed.
  std::optional<Ane> ane;
  OrvNoiseTablePtr noiseTable;
};
