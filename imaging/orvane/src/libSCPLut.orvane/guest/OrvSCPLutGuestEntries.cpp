// The scanner tables' entry, for the check that holds the emulated DLL
// against the host build: the caller hands the options record and the
// order values in; no file and no scene are read.
#include <memory>
#include <new>

#include "KorvelIMAuEntries.h"
#include "OrvSCPLutCapabilityImpl.h"
#include "orvGuestReport.h"

extern "C" {

std::uint32_t IMA_CDECL OrvSCPLutBuildTables(const std::uint8_t *options, const std::int16_t *values,
                                             std::int32_t valid, std::int16_t *tables, double *results, char *text,
                                             std::uint32_t size) {
  // Without a scene the implementation keeps its identity tables and only
  // reports that it found no context; the options come from the caller.
  std::unique_ptr<OrvSCPLutCapabilityImpl> impl(new (std::nothrow) OrvSCPLutCapabilityImpl(OrvScenePtr()));
  if (!impl || !impl->m_pLutParams)
    return orvGuestReport(OrvError::create(202, "OrvSCPLutBuildTables", "No memory.", "guest", __LINE__), text, size);
  if (OrvErrorPtr error = impl->m_dpi.initializeFromBytes(options); error) return orvGuestReport(error, text, size);
  const OrvErrorPtr error =
      impl->analyze(values[0], values[1], values[2], values[3], values[4], values[5], values[6], valid != 0);
  const std::int16_t *const built = impl->m_pLutParams->pLut.get();
  for (std::int32_t i = 0; i < 3 * 4096; ++i) tables[i] = built[i];
  const OrvSCPLutResults &r = impl->m_results;
  const double out[10] = {r.redSlope,   r.greenSlope, r.blueSlope,    r.redOffset,   r.greenOffset,
                          r.blueOffset, r.slopeDist,  r.slopeLimiter, r.visualGamma, r.scpLutWork};
  for (int i = 0; i < 10; ++i) results[i] = out[i];
  return orvGuestReport(error, text, size);
}

}  // extern "C"
