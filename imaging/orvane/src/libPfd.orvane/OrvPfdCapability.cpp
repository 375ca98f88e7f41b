/*
 * Loads Pfd parameter files into the engine cache and fronts the per-scene implementation. At
 * start-up initialize scans the parameter folder and installDpi stores each file's record under a
 * key. A capability built later without a record of its own looks its settings up in that cache,
 * so the loading has to come first. The per-scene calls check usable and then hand over to the
 * implementation. A tone table must have been analysed before exportPack can deliver a pack.
 */
#include "OrvPfdCapability.h"

#include <new>
#include <vector>

#include "OrvCache.h"
#include "orvAcquireCapability.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvListFolder.h"
#include "orvNoError.h"
#include "wrapDroskError.h"

namespace orv_pfd_capability {

const char *const kOrvPfdCapabilityFile = "src\\libPfd.orvane\\OrvPfdCapability";
const char *const kInitialize = "OrvPfdCapabilty::initialize";
const char *const kPrefix = "pfd-";

// The Pfd capability passes a step's error on as a new error of its own,
// with the step's message in braces.
OrvErrorPtr wrapped(const OrvErrorPtr &error, const char *function, std::int32_t line) {
  OrvErrorPtr outer;
  return wrapDroskError(outer, error, function, kOrvPfdCapabilityFile, line);
}

// Has the shape that the acquire form expects of its hooks, with no line argument, so errors
// wrapped here carry this line.
OrvErrorPtr wrappedInAcquire(OrvErrorPtr error, const char *function) { return wrapped(error, function, __LINE__); }

// A parameter file's name: its extension, after the last ".", is "dpi".
bool isParameterFile(const std::string &name) {
  // Only the last dot counts and case matters: "pfd-default.dpi" is taken, while "pfd-a.dpi.bak",
  // "pfd-a.DPI" and a name without a dot are not.
  const std::size_t dot = name.rfind('.');
  return dot != std::string::npos && name.compare(dot + 1, std::string::npos, "dpi") == 0;
}

}  // namespace orv_pfd_capability

using namespace orv_pfd_capability;

// The prefix may stand anywhere in the key, not just at its start. On failure position is left at
// npos, so callers must look at the error before using it.
OrvErrorPtr OrvPfdCapability::verifyKey(const std::string &key, std::size_t &position) {
  const char *const function = "OrvPfdCapability::verifyKey";
  try {
    position = key.find(kPrefix);
    if (position != std::string::npos) return orvNoError;
    return OrvError::createFromString(1, function, "Couldn't find 'pfd-' prefix in DPI key '" + key + "'.",
                                      kOrvPfdCapabilityFile, __LINE__);
  } catch (...) {
    return OrvError::create(1, function, "Caught exception.", kOrvPfdCapabilityFile, __LINE__);
  }
}

// "old_pfd-soft.dpi" has its prefix at 4 and becomes "pfd-soft.dpi". The extension stays in the
// key, matching the implementation's lookup of "pfd-default.dpi". On failure the key is not
// changed.
OrvErrorPtr OrvPfdCapability::generateKey(const std::string &fileName, std::string &key) {
  const char *const function = "OrvPfdCapability::generateKey";
  try {
    std::size_t position = 0;
    if (OrvErrorPtr error = verifyKey(fileName, position); error != orvNoError)
      return wrapped(error, function, __LINE__);
    key = fileName.substr(position);
    return orvNoError;
  } catch (...) {
    return OrvError::create(1, function, "Caught exception.", kOrvPfdCapabilityFile, __LINE__);
  }
}

OrvErrorPtr OrvPfdCapability::installDpi(OrvPfdDpi &dpi, const std::string &key, const std::string &fileName) {
  const char *const function = "OrvPfdCapability::installDpi";
  return orvGuard({function, kOrvPfdCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    // A record that failed to load carries its error as a status; checking it first keeps such a
    // record out of the cache.
    if (OrvErrorPtr status = dpi.getError(); status != orvNoError) return wrapped(status, function, __LINE__);
    std::string cacheKey = key;
    std::size_t position = 0;
    // A given key is only checked and then used as it stands, including any text before the
    // prefix. Only a key made from the file name is cut.
    OrvErrorPtr keyError = key.empty() ? generateKey(fileName, cacheKey) : verifyKey(key, position);
    if (keyError != orvNoError) return wrapped(keyError, function, __LINE__);
    if (orvEngineCache == nullptr)
      return OrvError::create(8, "OrvPfdCapabilityImpl::installDpi", "Orvane cache does not exist.",
                              kOrvPfdCapabilityFile, __LINE__);
    // The token is needed for the call alone and is dropped; the record is found again by its key.
    OrvCacheToken token = OrvInvalidToken;
    if (OrvErrorPtr error = orvEngineCache->putByKey(token, cacheKey, dpi); error != orvNoError)
      return wrapped(error, function, __LINE__);
    return orvNoError;
  });
}

// Files are taken in the order in which the folder listing returns them. Names without the right
// extension are passed over without an error.
OrvErrorPtr OrvPfdCapability::scanParameterFolder(const std::string &folder) {
  return orvGuard({kInitialize, kOrvPfdCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    std::vector<std::string> names;
    if (orvListFolder(folder, names) != 0)
      return OrvError::create(8, kInitialize, "Can't open install directory!", kOrvPfdCapabilityFile, __LINE__);
    for (const std::string &name : names) {
      bool taken = false;
      try {
        taken = isParameterFile(name);
      } catch (...) {
        return OrvError::create(7, kInitialize, "Error in Standard Template Library.", kOrvPfdCapabilityFile, __LINE__);
      }
      if (!taken) continue;
      // Folder and name are joined as they are, so the folder must end in a separator.
      OrvPfdDpi dpi(folder + name);
      // The key held in the file goes first; when it is empty, installDpi derives one from the
      // bare name, without the folder.
      if (OrvErrorPtr error = installDpi(dpi, dpi.pfdKey, name); error != orvNoError)
        return wrapped(error, "OrvPfdCapability::initialize", __LINE__);
    }
    return orvNoError;
  });
}

OrvErrorPtr OrvPfdCapability::initialize() {
  return orvGuard({kInitialize, kOrvPfdCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    // Checked before the parameter folder is asked for, so a lacking installation gets its own
    // message and not the one about a folder that cannot be opened.
    if (orvInstallFolder().empty())
      return OrvError::create(8, kInitialize, "Can't find install directory!", kOrvPfdCapabilityFile, __LINE__);
    return scanParameterFolder(orvParameterFolder("pfd"));
  });
}

OrvErrorPtr OrvPfdCapability::acquire(const OrvScenePtr &scene, const std::string &name,
                                      DroskSmartPtr<OrvPfdCapability> &capability) {
  OrvAcquireForm form;
  form.namesBadAlloc = true;
  form.wrapLookup = wrappedInAcquire;
  form.wrapRegistration = wrappedInAcquire;
  // The nothrow form yields null when memory runs out. Other trouble in the constructor's body
  // ends up as a status on the new object, which therefore has to be checked as well.
  return orvAcquireCapability(scene.get(), name, capability,
                              {"OrvPfdCapability::acquire", kOrvPfdCapabilityFile, "OrvPfdCapability"},
                              [&] { return new (std::nothrow) OrvPfdCapability(scene, name); }, form);
}

// Reports failure through the status, since a constructor has no return value. Passing a record
// bypasses the cache; see the implementation's constructor.
OrvPfdCapability::OrvPfdCapability(const OrvScenePtr &scene, const std::string &name, const PfdParams *record) {
  const char *const function = "OrvPfdCapability::OrvPfdCapability";
  try {
    // body() casts impl back to this type without a check, so nothing else may be stored there.
    impl = new (std::nothrow) OrvPfdCapabilityImpl(scene, name, record);
    if (impl == nullptr) {
      setStatus(
          OrvError::create(202, function, "Failed in 'new OrvPfdCapabilityImpl'.", kOrvPfdCapabilityFile, __LINE__));
      return;
    }
    // Copies the implementation's error onto the facade, which lets usable find it without asking
    // the implementation.
    if (OrvErrorPtr status = impl->getError(); status != orvNoError) setStatus(status);
  } catch (const std::bad_alloc &) {
    setStatus(OrvError::create(202, function, "Failed in 'new OrvPfdCapabilityImpl'. Caught bad_alloc.",
                               kOrvPfdCapabilityFile, __LINE__));
  } catch (...) {
    setStatus(OrvError::create(1, function, "Caught exception.", kOrvPfdCapabilityFile, __LINE__));
  }
}

OrvPfdCapability::~OrvPfdCapability() = default;

// The status goes first, so a failed construction reports its real cause and not just the null
// implementation it left behind.
OrvErrorPtr OrvPfdCapability::usable(const char *function) const {
  if (getError() != orvNoError) return getError();
  if (body() == nullptr)
    return OrvError::create(1, function, "Pfd Capability implementation is NULL", kOrvPfdCapabilityFile, __LINE__);
  return orvNoError;
}

// The flag is rewritten on each call, so a failure after an earlier success clears it. A null tone
// table counts as success: the flag becomes true although no table is held and exportPack still
// refuses.
OrvErrorPtr OrvPfdCapability::analyze(const OrvScenePtr &scene, std::int32_t lutSize, const std::int16_t *toneLut) {
  OrvErrorPtr result = usable("OrvPfdCapability::analyze");
  if (result == orvNoError) result = body()->analyze(scene, lutSize, toneLut);
  isAnalysisComplete = result == orvNoError;
  return result;
}

OrvErrorPtr OrvPfdCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  if (OrvErrorPtr error = usable("OrvPfdCapability::export"); error != orvNoError) return error;
  return body()->exportPack(pack);
}

OrvErrorPtr OrvPfdCapability::getParams(PfdParams &record) {
  if (OrvErrorPtr error = usable("OrvPfdCapability::getParams"); error != orvNoError) return error;
  return body()->getParams(record);
}

OrvErrorPtr OrvPfdCapability::getResults(OrvPfdResults &results) {
  if (OrvErrorPtr error = usable("OrvPfdCapability::getResults"); error != orvNoError) return error;
  return body()->getResults(results);
}

// An error at either step ends the text with "Error!" and no "#End" line. When only the results
// fail, the settings have been written by then.
std::ostream &OrvPfdCapability::print(std::ostream &stream) {
  stream << "#Begin " << "OrvPfdCapability" << "Version = " << "03.01" << "\n";
  PfdParams record;
  if (getParams(record) != orvNoError) return stream << "Error!\n";
  printPfdParams(stream, record);
  OrvPfdResults results;
  if (getResults(results) != orvNoError) return stream << "Error!\n";
  stream << results;
  return stream << "#End OrvPfdCapability\n";
}
