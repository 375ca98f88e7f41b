/*
 * Holds one table record, fills it from the cache and hands it to the image or to an export pack.
 * The key constructor makes the identity record first, then fetches the file object and lets
 * initLutParams move its contents in. Because apply and exportPack look at the record and not at
 * the status, the identity stays usable after a failed look-up. The band offsets in apply come
 * from numLut, so the table and its counts have to change together.
 */
#include "Orv3BandLutCapabilityImpl.h"

#include <cstring>
#include <new>

#include "OrvCache.h"
#include "orvEngineState.h"
#include "orvExportLut.h"
#include "orvNoError.h"

namespace orv_3band_lut_capability_impl {

const char *const kOrv3BandLutCapabilityImplFile = "src\\lib3BandLut.orvane\\Orv3BandLutCapabilityImpl";

// The line is a parameter because __LINE__ must be expanded at the place that fails.
OrvErrorPtr fail(std::uint32_t code, const char *function, const char *message, std::int32_t line) {
  return OrvError::create(code, function, message, kOrv3BandLutCapabilityImplFile, line);
}

}  // namespace orv_3band_lut_capability_impl

using orv_3band_lut_capability_impl::fail;

Orv3BandLutCapabilityImpl::Orv3BandLutCapabilityImpl() = default;

// The scene is not used: the key alone selects the table.
Orv3BandLutCapabilityImpl::Orv3BandLutCapabilityImpl(OrvScenePtr, const std::string &key) {
  const char *const function = "Orv3BandLutCapabilityImpl::Orv3BandLutCapabilityImpl";
  // Returning here leaves no record at all, so apply and exportPack answer with code 105.
  if (orvEngineCache == nullptr) {
    setStatus(fail(8, function, "Orvane cache does not exist.", __LINE__));
    return;
  }
  // Made before the look-up, so that a missing key leaves the identity behind.
  m_pLutParams.reset(new (std::nothrow) Orv3BandLutParams());
  if (!m_pLutParams) {
    setStatus(fail(202, function, "Failed when allocating member Orv3BandLutParams object.", __LINE__));
    return;
  }
  OrvCommon3BandLutDPI working;
  if (orvEngineCache->getByKey(key, working) != orvNoError) {
    setStatus(fail(1, function,
                   "Unable to retrieve Orv3BandLutParams object from OrvCommon3BandLutDPI: Default identity lut will "
                   "be used.",
                   __LINE__));
    return;
  }
  // initLutParams has set a status of its own; on failure it is replaced here by the general code
  // 1.
  if (initLutParams(working) != orvNoError)
    setStatus(fail(1, function, "Unable to initialize Orv3BandLutParams object from OrvCommon3BandLutDPI.", __LINE__));
  else
    setStatus(orvNoError);
}

Orv3BandLutCapabilityImpl::~Orv3BandLutCapabilityImpl() = default;

OrvErrorPtr Orv3BandLutCapabilityImpl::initLutParams(OrvCommon3BandLutDPI &dpi) {
  const char *const function = "Orv3BandLutCapabilityImpl::initLutParams";
  // An empty pointer compares equal to orvNoError, so the successful path leaves it untouched.
  OrvErrorPtr result;
  try {
    std::int32_t count = 0;
    std::unique_ptr<std::int16_t[]> copy;
    if (!m_pLutParams) {
      result = fail(1, function, "Error encountered durring initialization of Orv3BandLutParams.", __LINE__);
    } else if (dpi.getLut(count, copy) != orvNoError) {
      result = fail(202, function, "Unable to get lut from DPI.Default lut will be used.", __LINE__);
    } else {
      // The table is moved in once getLut has succeeded; when getLut fails, the old table, counts
      // and name all stay.
      m_pLutParams->pLut = std::move(copy);
      m_pLutParams->numLut = dpi.numLut;
      m_pLutParams->numBands = dpi.numBands;
      m_pLutParams->lutName.reset(new (std::nothrow) char[dpi.nameLength() + 1]);
      if (!m_pLutParams->lutName) {
        result = fail(202, function, "Unable to allocate memory for Default Lut Name.", __LINE__);
      } else {
        dpi.getName(m_pLutParams->lutName.get());
        if (m_pLutParams->lutName[0] == '\0') {
          static const char kNoName[] = "No_Name";
          // This plain new may throw, which the catch below turns into code 1. The size is 8:
          // seven letters and the terminator.
          m_pLutParams->lutName.reset(new char[sizeof kNoName]);
          std::memcpy(m_pLutParams->lutName.get(), kNoName, sizeof kNoName);
        }
      }
    }
  } catch (...) {
    result = fail(1, function, "Error encountered durring initialization of Orv3BandLutParams.", __LINE__);
  }
  setStatus(result);
  return result;
}

OrvErrorPtr Orv3BandLutCapabilityImpl::startFrameTable(const OrvScenePtr &scene, const char *function,
                                                       const char *file, OrvSceneContextPtr &context) {
  // The record comes before the context, so a caller that gets the context error already has its
  // identity table.
  m_pLutParams.reset(new (std::nothrow) Orv3BandLutParams());
  if (!m_pLutParams || !m_pLutParams->pLut)
    return OrvError::create(202, function, "Failed when allocating member Orv3BandLutParams object.", file, __LINE__);
  // The order matters: a null scene is never dereferenced, and a context that is still null after
  // a successful call also counts as a failure.
  if (!scene || scene->getSceneContext(context) != orvNoError || !context)
    return OrvError::create(1, function, "Can't get scene context.", file, __LINE__);
  return orvNoError;
}

OrvErrorPtr Orv3BandLutCapabilityImpl::apply(OrvImageData &image) {
  const Orv3BandLutParams *params = m_pLutParams.get();
  // A file may hold a shorter table: one with NUM_LUT = 2 loads without an error and is refused
  // here, before the image is touched.
  if (params == nullptr || !params->pLut || params->numBands != 3 || params->numLut < OrvImageData::kLutSize)
    return fail(105, "Orv3BandLutCapabilityImpl::apply",
                "The table must have 3 bands of at least 4096 entries.", __LINE__);
  const std::int16_t *table = params->pLut.get();
  // With 4096 entries the bands start at 0, 4096 and 8192. The image is both source and target.
  return image.applyLut(table, table + params->numLut, table + 2 * params->numLut, image);
}

OrvErrorPtr Orv3BandLutCapabilityImpl::exportPack(OrvCapabilityParameterPackPtr &pack) {
  const char *const function = "Orv3BandLutCapabilityImpl::export";
  // Only the presence of a table is checked here; the band count and length that apply demands are
  // not.
  if (!m_pLutParams || !m_pLutParams->pLut) return fail(105, function, "The table is NULL.", __LINE__);
  const char *const name = m_pLutParams->lutName ? m_pLutParams->lutName.get() : "";
  return orvExportLut(name, name, m_pLutParams->numLut, m_pLutParams->numBands, m_pLutParams->pLut.get(), function,
                      orv_3band_lut_capability_impl::kOrv3BandLutCapabilityImplFile, pack);
}

std::ostream &Orv3BandLutCapabilityImpl::print(std::ostream &stream) const {
  if (!m_pLutParams) return stream << "m_pLutParams = NULL\n";
  return m_pLutParams->print(stream);
}
