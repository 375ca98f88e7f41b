/*
 * Runs the analysis in a fixed order: gather collects pointers to the frames' records,
 * readFirstFrame identifies the film, and then either compute or takeHistory supplies the results.
 * The outcome of analyze becomes the object's status, and getResults needs both that status and
 * resultsValid. The gathered arrays only borrow the scenes' data, so they are meaningful only
 * while the scenes keep their records.
 */
#include "OrvFosCapabilityImpl.h"

#include <algorithm>

#include "OrvFosFrameRecords.h"
#include "OrvFosHistory.h"
#include "OrvSbaCapability.h"
#include "SbaEntries.h"
#include "orvGuard.h"
#include "orvNoError.h"

// A constant: valid without start-up code.
OrvFosRecordsOf orvFosFrameRecordsOf = &OrvSbaCapability::frameRecordsOf;

namespace orv_fos_capability_impl {

const char *const kOrvFosCapabilityImplFile = "src\\libSba.orvane\\OrvFosCapabilityImpl";
const char *const kAnalyze = "OrvFosCapabilityImpl::analyze()";

// All failures raised here carry code 1, so only the message tells them apart. The line is a
// parameter because __LINE__ has to expand at the caller.
OrvErrorPtr fail(const std::string &message, std::int32_t line, const char *function = kAnalyze) {
  return OrvError::createFromString(1, function, message, kOrvFosCapabilityImplFile, line);
}

// An exact-size value of the context; false when absent or unreadable.
bool readValue(const OrvSceneContextPtr &context, const char *name, void *value, std::uint32_t size) {
  // A local copy of the pointer, so find can change it without affecting the caller; null
  // afterwards counts as absent.
  void *buffer = value;
  return context->find(name, &buffer, size, true) == orvNoError && buffer != nullptr;
}

}  // namespace orv_fos_capability_impl

using orv_fos_capability_impl::fail;
using orv_fos_capability_impl::kAnalyze;
using orv_fos_capability_impl::kOrvFosCapabilityImplFile;

OrvFosCapabilityImpl::OrvFosCapabilityImpl(const std::string &sbaName, std::int32_t mff, std::int32_t maxFramesToFos,
                                           bool fosOn, bool useHistory, const SbaFOSParams &fosParams,
                                           const SbaParams *sbaParams)
    : fosParams(fosParams), sbaParams(sbaParams), sbaName(sbaName), maxFramesToFos(maxFramesToFos), mff(mff),
      fosOn(fosOn), useHistory(useHistory) {}

OrvFosCapabilityImpl::~OrvFosCapabilityImpl() = default;

// Only the flag is cleared; the old numbers stay in results.
OrvErrorPtr OrvFosCapabilityImpl::invalidate() {
  resultsValid = false;
  return orvNoError;
}

void OrvFosCapabilityImpl::freeArrays() {
  // Swapping with an empty vector gives the memory back, whereas clear would keep the capacity.
  std::vector<const std::int16_t *>().swap(absDens);
  std::vector<const std::int8_t *>().swap(ixData);
  std::vector<const SbaFrameStats *>().swap(workspace);
}

const SbaFOSResults *OrvFosCapabilityImpl::getResults() const {
  return getError() == orvNoError && resultsValid ? &results : nullptr;
}

OrvErrorPtr OrvFosCapabilityImpl::gather(OrvOrder &order, const SbaPcode *&pcode) {
  // Clearing first keeps a repeated analysis from counting the frames of the previous one again.
  absDens.clear();
  ixData.clear();
  workspace.clear();
  // Takes the first frames up to the limit: 40 scenes with a limit of 24 give 24, and a negative
  // limit gives none.
  const std::int32_t n = std::min(order.getSceneCount(), std::max(maxFramesToFos, 0));
  absDens.reserve(n);
  ixData.reserve(n);
  workspace.reserve(n);
  for (auto scene = order.beginScenes(); scene != order.endScenes() && static_cast<std::int32_t>(absDens.size()) < n;
       ++scene) {
    OrvCapabilityPtr found;
    OrvFosFrameRecords records;
    // The tests run left to right, so a null scene or capability is caught before it is used. One
    // frame without records fails the whole roll instead of being skipped.
    if (!*scene || (*scene)->findCapability(sbaName, found) != orvNoError || !found ||
        orvFosFrameRecordsOf == nullptr || !orvFosFrameRecordsOf(found.get(), records))
      return fail("Sba capability is NULL for scene.", __LINE__, "OrvFosCapabilityImpl::analyzeThis");
    absDens.push_back(records.absDens);
    ixData.push_back(records.ixData);
    workspace.push_back(records.workspace);
    // The first pcode found serves for the whole roll.
    if (pcode == nullptr) pcode = records.pcode;
  }
  return orvNoError;
}

// The first scene's film identity stands for the whole order; the other scenes are not compared
// with it.
OrvErrorPtr OrvFosCapabilityImpl::readFirstFrame(OrvOrder &order) {
  if (order.beginScenes() == order.endScenes() || !*order.beginScenes())
    return fail("The order has no scenes.", __LINE__);
  OrvSceneContextPtr context;
  if ((*order.beginScenes())->getSceneContext(context) != orvNoError || !context)
    return fail("Can't get scene context.", __LINE__);
  using orv_fos_capability_impl::readValue;
  // The sizes 4 and 2 must match the members' types, since the value is asked for at exactly that
  // size.
  if (!readValue(context, "sourceType", &sourceType, 4))
    return fail("Can't find 'OrvContextSourceType' in the scene context.", __LINE__);
  if (!readValue(context, "productCode", &productCode, 2))
    return fail("Can't find 'OrvContextProductCode' in the scene context.", __LINE__);
  if (!readValue(context, "genCode", &genCode, 2))
    return fail("Can't find 'OrvContextGenCode' in the scene context.", __LINE__);
  return orvNoError;
}

OrvErrorPtr OrvFosCapabilityImpl::takeHistory() {
  const OrvFosHistory history(sourceType, productCode, genCode, afterScpLut);
  if (history.getError() != orvNoError) return history.getError();
  // An entry with count 0 was read without error but holds nothing to use, so it is refused before
  // results is overwritten.
  if (history.m_count == 0)
    return fail("There is no usable fosHistory for prod/gen " + std::to_string(productCode) + "/" +
                    std::to_string(genCode),
                __LINE__);
  results = history.m_fosResults;
  fpoDerivation = fromHistory;
  resultsValid = true;
  return orvNoError;
}

OrvErrorPtr OrvFosCapabilityImpl::compute(const SbaPcode *pcode) {
  const auto k = static_cast<std::int32_t>(absDens.size());
  // The calculation works on a copy, so a failing code leaves the previous results as they were.
  SbaFOSResults computed = results;
  const std::int32_t code =
      SbaCalcFosResults(k, 0, reinterpret_cast<const std::int16_t *>(&fosParams), pcode, 0, 0, absDens.data(),
                        ixData.data(), workspace.data(), &computed);
  if (code != 0) return fail("Failed in SbaCalcFosResults, error=" + std::to_string(code), __LINE__);
  results = computed;
  fpoDerivation = fromFos;
  // The statistics count as valid only once the history holds them too, so
  // that a caller never sees them valid while this capability reports an
  // error (its results then cannot be read).
  resultsValid = false;
  // This roll enters the history as a single entry with count 1. If the update fails, results
  // already holds the new numbers, but the flag stays false.
  const OrvFosHistory entry(productCode, genCode, afterScpLut, results, 1);
  if (OrvErrorPtr error = entry.update(sourceType); error != orvNoError) return error;
  resultsValid = true;
  return orvNoError;
}

OrvErrorPtr OrvFosCapabilityImpl::analyze(OrvOrder &order) {
  const OrvErrorPtr result = orvGuard({kAnalyze, kOrvFosCapabilityImplFile, __LINE__}, [&]() -> OrvErrorPtr {
    const SbaPcode *pcode = nullptr;
    // Gathering comes first even when the statistics are off, so a frame without records also
    // fails a roll that would only use the history.
    if (OrvErrorPtr error = gather(order, pcode); error != orvNoError) {
      freeArrays();
      return error;
    }
    if (OrvErrorPtr error = readFirstFrame(order); error != orvNoError) return error;
    // Has to be set before the branches below, because it helps select which history they read or
    // update. Only the exact name "sba" gives 0.
    afterScpLut = sbaName == "sba" ? 0 : 1;
    if (!fosOn && !useHistory) return fail("Inappropriate fos usage (fosOff and not useHistory).", __LINE__);
    if (!fosOn) return takeHistory();
    // With mff = 10 and 6 frames, the history is used if allowed. Otherwise this returns no error
    // without computing anything, so success alone does not mean that results exist.
    if (static_cast<std::int32_t>(absDens.size()) < mff) return useHistory ? takeHistory() : orvNoError;
    return compute(pcode);
  });
  setStatus(result);
  return result;
}
