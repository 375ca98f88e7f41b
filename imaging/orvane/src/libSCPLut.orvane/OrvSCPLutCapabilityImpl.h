// The scanner tables of one frame: identity tables until the first build,
// then the tables SbaBuildSCPLuts makes from the order's neutral axis and
// minimum densities under the options file chosen by scanner, film product
// and generation.
#pragma once

#include <cstdint>

#include "Orv3BandLutCapabilityImpl.h"
#include "OrvSCPLutDPI.h"
#include "OrvSCPLutResults.h"
#include "OrvScene.h"

class OrvSCPLutCapabilityImpl : public Orv3BandLutCapabilityImpl {
 public:
  // The identity tables and the frame's options file from the cache; a
  // frame for which none is there keeps the empty options (no build).
  explicit OrvSCPLutCapabilityImpl(OrvScenePtr scene);
  ~OrvSCPLutCapabilityImpl() override;

  // Builds the tables from the seven order values (the GM and ILL slopes
  // and offsets and the three minimum densities), or from zeros when the
  // options switch the build off or the values are not valid.
  OrvErrorPtr analyze(std::int16_t gmSlope, std::int16_t gmOffset, std::int16_t illSlope,
                      std::int16_t illOffset, std::int16_t dminRed, std::int16_t dminGreen, std::int16_t dminBlue,
                      bool valid);
  float getScpLutWork() const;

  OrvSCPLutDPI m_dpi;
  OrvSCPLutResults m_results;
};
