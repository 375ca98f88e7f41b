/*
 * Forwards order statistics work to an OrvFosCapabilityImpl and adds a status and a completion
 * flag of its own. Callers get the object from acquire, run analyze and then read getFosResults,
 * which answers only while the facade and its body are both free of errors. A body that could not
 * be made is recorded as a status instead of being thrown, so the methods test body() before using
 * it. The print method also reports the film history, found through the identity that the body
 * read during analysis.
 */
#include "OrvFosCapability.h"

#include <new>

#include "DroskMutex.h"
#include "DroskMutexLock.h"
#include "DroskProcessWide.h"
#include "OrvFosHistory.h"
#include "orvAcquireCapability.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_fos_capability {

const char *const kOrvFosCapabilityFile = "src\\libSba.orvane\\OrvFosCapability";

// Shared by every acquire, whatever the order or key.
DroskProcessWide<DroskMutex> acquireLock;

void printTriple(std::ostream &stream, const char *label, const std::int16_t (&values)[3]) {
  stream << label << values[0] << "  " << values[1] << "  " << values[2] << "\n";
}

// Only 0 to 2 index the names; any other value is printed as a number, so 3 gives "fpo derivation
// was: 3".
void printDerivation(std::ostream &stream, const char *indent, std::int32_t derivation) {
  static const char *const kSources[] = {"FOS", "HISTORY", "the DPI"};
  stream << indent << "fpo derivation was";
  if (derivation >= 0 && derivation <= 2)
    stream << " from " << kSources[derivation] << "\n";
  else
    stream << ": " << derivation << "\n";
}

}  // namespace orv_fos_capability

using orv_fos_capability::kOrvFosCapabilityFile;

OrvErrorPtr OrvFosCapability::acquire(OrvOrderPtr order, const std::string &sbaName, const std::string &key,
                                      std::int32_t mff, std::int32_t maxFramesToFos, bool fosOn, bool useHistory,
                                      const SbaFOSParams &fosParams, const SbaParams *sbaParams,
                                      DroskSmartPtr<OrvFosCapability> &capability) {
  // Held until the return, so looking up and registering are one step; otherwise two threads could
  // both miss the key and each make a capability.
  DroskMutexLock held(&orv_fos_capability::acquireLock.get());
  return orvAcquireCapability(order.get(), key, capability,
                              {"OrvFosCapability::acquire", kOrvFosCapabilityFile, "OrvFosCapability"}, [&] {
                                return new (std::nothrow) OrvFosCapability(sbaName, key, mff, maxFramesToFos, fosOn,
                                                                           useHistory, fosParams, sbaParams);
                              });
}

OrvFosCapability::OrvFosCapability(const std::string &sbaName, const std::string &, std::int32_t mff,
                                   std::int32_t maxFramesToFos, bool fosOn, bool useHistory,
                                   const SbaFOSParams &fosParams, const SbaParams *sbaParams) {
  const char *const function = "OrvFosCapability::OrvFosCapability()";
  OrvFosCapabilityImpl *made = nullptr;
  // The nothrow form covers only the allocation of the object itself. Its constructor copies a
  // string, which can still throw, and that is turned into the same null result.
  try {
    made = new (std::nothrow)
        OrvFosCapabilityImpl(sbaName, mff, maxFramesToFos, fosOn, useHistory, fosParams, sbaParams);
  } catch (...) {
    made = nullptr;
  }
  if (made == nullptr) {
    setStatus(
        OrvError::create(202, function, "Failed in 'new OrvFosCapabilityImpl'.", kOrvFosCapabilityFile, __LINE__));
    return;
  }
  impl = made;
  // An error from the body's construction becomes the facade's status at once.
  setStatus(made->getError());
}

OrvFosCapability::~OrvFosCapability() = default;

bool OrvFosCapability::getCapabilityFlag() { return false; }

// Clears the facade's flag and the body's validity but leaves both statuses alone, so an earlier
// error remains until the next analysis.
OrvErrorPtr OrvFosCapability::invalidateAnalysis() {
  isAnalysisComplete = false;
  if (body() != nullptr) body()->invalidate();
  return orvNoError;
}

OrvErrorPtr OrvFosCapability::analyze(OrvOrderPtr order) {
  // Set before the work starts, so a refused or failed analysis also counts as complete.
  isAnalysisComplete = true;
  const OrvErrorPtr result =
      orvGuard({"OrvFosCapability::analyze", kOrvFosCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
        // Without a body this hands back the construction error already stored, which setStatus
        // below then stores again.
        if (body() == nullptr) return getError();
        if (!order)
          return OrvError::create(105, "OrvFosCapability::analyze", "The order is NULL.", kOrvFosCapabilityFile,
                                  __LINE__);
        return body()->analyze(*order);
      });
  setStatus(result);
  return result;
}

bool OrvFosCapability::isFosOn() { return body() != nullptr && body()->fosOn; }

bool OrvFosCapability::isFosResultsValid() { return body() != nullptr && body()->resultsValid; }

// The facade's own status matters here: after analyze with a null order the body is untouched and
// may hold good results, but the 105 on the facade withholds them.
const SbaFOSResults *OrvFosCapability::getFosResults() {
  OrvFosCapabilityImpl *const found = body();
  if (getError() != orvNoError || found == nullptr) return nullptr;
  return found->getResults();
}

// Changes only the reported source, not the results, and does nothing without a body. A later
// analysis that takes or computes results overwrites it.
void OrvFosCapability::setFpoDerivation(std::int32_t derivation) {
  if (body() != nullptr) body()->fpoDerivation = derivation;
}

std::ostream &OrvFosCapability::print(std::ostream &stream) {
  using orv_fos_capability::printDerivation;
  using orv_fos_capability::printTriple;
  stream << "#Begin OrvFosCapability Version = 01.05\n";
  OrvFosCapabilityImpl *const found = body();
  if (found != nullptr) {
    stream << "  sbaName = " << found->sbaName << "\n  FosOn Flag = " << (found->fosOn ? 1 : 0)
           << "\n  Use History Flag = " << (found->useHistory ? 1 : 0) << "\n";
    // Goes through getFosResults rather than the body's flag, so results hidden by an error print
    // as not valid.
    if (const SbaFOSResults *results = getFosResults(); results != nullptr) {
      printDerivation(stream, "  ", found->fpoDerivation);
      stream << "SbaFOSResults:\n";
      printTriple(stream, "  orderFpo = ", results->orderFpo);
      printTriple(stream, "  fosOrderAvg = ", results->fosOrderAvg);
      printTriple(stream, "  fosDmin = ", results->fosDmin);
      stream << "  gmSlope = " << results->gmSlope << "\n  gmOffset = " << results->gmOffset
             << "\n  illSlope = " << results->illSlope << "\n  illOffset = " << results->illOffset
             << "\n  ofpoMethod = " << results->ofpoMethod << "\n  theta = " << results->theta
             << "\n  numPixels = " << results->numPixels << "\n  gmRSquare = " << results->gmRSquare
             << "\n  illRSquare = " << results->illRSquare << "\n";
    } else {
      stream << "    FOS results are not valid.\n";
      printDerivation(stream, "    ", found->fpoDerivation);
    }
    // These four fields are 0 until an analysis has filled them in, so a print before that asks
    // for the history of film 0/0.
    const OrvFosHistory history(found->sourceType, found->productCode, found->genCode, found->afterScpLut);
    if (history.getError() != orvNoError)
      stream << "Cannot report fosHistory - could not retrieve history\n";
    else
      history.print(stream);
  }
  return stream << "#End OrvFosCapability\n";
}
