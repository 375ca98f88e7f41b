/*
 * Loads one frame's options when the object is made, then turns the order's seven values into
 * three tables held by the base class. The constructor keeps the outcome of the options lookup as
 * its status. Each analyze reads m_dpi afresh, so a caller may change the options between
 * construction and the build, and a successful build refreshes m_results, the source of
 * getScpLutWork.
 */
#include "OrvSCPLutCapabilityImpl.h"

#include <string>

#include "OrvImageData.h"
#include "SbaEntries.h"
#include "orvFetchFrameTable.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_scp_lut_capability_impl {

const char *const kOrvSCPLutCapabilityImplFile = "src\\libSCPLut.orvane\\OrvSCPLutCapabilityImpl";

}  // namespace orv_scp_lut_capability_impl

using orv_scp_lut_capability_impl::kOrvSCPLutCapabilityImplFile;

OrvSCPLutCapabilityImpl::OrvSCPLutCapabilityImpl(OrvScenePtr scene) {
  const char *const function = "OrvSCPLutCapabilityImpl::OrvSCPLutCapabilityImpl";
  setStatus(orvGuard({function, kOrvSCPLutCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvSceneContextPtr context;
    if (OrvErrorPtr error = startFrameTable(scene, function, kOrvSCPLutCapabilityImplFile, context);
        error != orvNoError)
      return error;
    std::string key;
    return orvFetchFrameTable(context, "SCPLut-scanner-prod-gen-", ".dpi", m_dpi, key);
  }));
}

OrvSCPLutCapabilityImpl::~OrvSCPLutCapabilityImpl() = default;

OrvErrorPtr OrvSCPLutCapabilityImpl::analyze(std::int16_t gmSlope, std::int16_t gmOffset,
                                             std::int16_t illSlope, std::int16_t illOffset, std::int16_t dminRed,
                                             std::int16_t dminGreen, std::int16_t dminBlue, bool valid) {
  const char *const function = "OrvSCPLutCapabilityImpl::analyze";
  return orvGuard({function, kOrvSCPLutCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    Orv3BandLutParams *const table = m_pLutParams.get();
    // The builder gets the planes as red, red + 4096 and red + 8192, so band and entry counts must
    // be settled before those pointers are formed.
    if (table == nullptr || !table->pLut || table->numBands != 3 || table->numLut != OrvImageData::kLutSize)
      return OrvError::create(105, function, "The table must have 3 bands of 4096 entries.",
                              kOrvSCPLutCapabilityImplFile, __LINE__);
    // With take false the words stay 0 but the builder still runs, so a successful build replaces
    // tables left by an earlier call.
    const bool take = m_dpi.m_useSCPLut && valid;
    const std::int32_t in[7] = {gmSlope, gmOffset, illSlope, illOffset, dminRed, dminGreen, dminBlue};
    std::int32_t words[7] = {};
    for (int i = 0; i < 7 && take; ++i) words[i] = in[i];
    const SbaSCPSettings settings{m_dpi.m_offsetOption, static_cast<std::int16_t>(m_dpi.m_visualWeighting ? 1 : 0), 0,
                                  m_dpi.m_proportionalCorrection, m_dpi.m_slopeDeltaThreshold};
    double values[9] = {};
    std::int16_t *const red = table->pLut.get();
    const std::int32_t code =
        SbaBuildSCPLuts(table->numLut, words[0], words[1], words[2], words[3], words[4], words[5], words[6], &settings,
                        values, red, red + table->numLut, red + 2 * table->numLut);
    // Returning here skips setFromBuild, so m_results keeps the values of the last successful
    // build, or its initial zeros.
    if (code != 0)
      return OrvError::createFromString(1, function, "SbaBuildSCPLuts failed, return code " + std::to_string(code),
                                        kOrvSCPLutCapabilityImplFile, __LINE__);
    m_results.setFromBuild(values);
    return orvNoError;
  });
}

float OrvSCPLutCapabilityImpl::getScpLutWork() const { return static_cast<float>(m_results.scpLutWork); }
