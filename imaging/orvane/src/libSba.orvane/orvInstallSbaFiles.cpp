/*
 * Fills the engine cache for scene balance in the order its parts depend on one another: sector
 * tables, pcodes, then the parameter sets that refer to both by name. An error returns at once, so
 * a later step can count on the earlier ones having succeeded. The key selector filled here is the
 * one selectSbaDpi consults, so installation has to come before selection. The closing loop reads
 * each parameter set back through the selector's keys, which turns a dangling name into an
 * installation error instead of a surprise on some later frame.
 */
#include "orvInstallSbaFiles.h"

#include <vector>

#include "OrvCache.h"
#include "OrvInitializeMapping.h"
#include "OrvPcodeSrcTypeDPI.h"
#include "OrvSbaDPI.h"
#include "OrvSfsTableDPI.h"
#include "SbaEntries.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvListFolder.h"
#include "orvNoError.h"
#include "orvPropagateError.h"
#include "selectSbaDpi.h"

namespace orv_install_sba_files {

const char *const kOrvInstallSbaFilesFile = "src\\libSba.orvane\\OrvSbaCapabilityImpl";
const char *const kFunction = "OrvSbaCapabilityImpl::initialize";

// Every error made through here carries the same file label; the function name and the line tell
// the places apart.
OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvInstallSbaFilesFile, line);
}

// The names of `subfolder` that begin with `prefix`, in byte order.
OrvErrorPtr namesIn(const std::string &subfolder, const char *prefix, std::vector<std::string> &taken) {
  std::vector<std::string> names;
  if (orvListFolder(subfolder, names) != 0)
    return fail(301, kFunction, "Can't open directory '" + subfolder + "'", __LINE__);
  // The test is on the whole listing, before the prefix filter: a folder that holds only other
  // names passes and adds nothing to `taken`.
  if (names.empty()) return fail(301, kFunction, "Error reading first file from directory '" + subfolder + "'", __LINE__);
  for (const std::string &name : names)
    if (name.rfind(prefix, 0) == 0) taken.push_back(name);
  return orvNoError;
}

// The token is dropped, since the rest of the installation finds entries by their key.
OrvErrorPtr put(const std::string &key, OrvDPI &dpi) {
  OrvCacheToken token = OrvInvalidToken;
  return orvEngineCache->putByKey(token, key, dpi);
}

// A pcode goes in only when it decodes.
OrvErrorPtr putPcodeDPI(const std::string &name, OrvPcodeSrcTypeDPI &pcode) {
  SbaPcode *decoded = nullptr;
  const std::int32_t result = SbaDecodePcode(pcode.block(), pcode.size, &decoded);
  // The decoded form is a trial and is freed before the result is judged, so neither outcome leaks
  // it. What goes into the cache is the undecoded source.
  if (decoded != nullptr) SbaFreePcode(decoded);
  if (result != 0)
    return fail(1, "putPcodeDPI", "SbaDecodePcode failed, return code " + std::to_string(result), __LINE__);
  return put(name, pcode);
}

// An error of the cache with `context` added, or code 8 when `key` is not
// there.
OrvErrorPtr requireKey(const std::string &key, const char *context, const char *what) {
  OrvCacheToken token = OrvInvalidToken;
  if (OrvErrorPtr error = orvEngineCache->lookup(token, key); error != orvNoError) {
    orvAddContext(error, kFunction, context, kOrvInstallSbaFilesFile, __LINE__);
    return error;
  }
  // A lookup can report no error and still leave the token invalid, which is how an absent key
  // shows; both tests are needed.
  if (token == OrvInvalidToken)
    return fail(8, kFunction, std::string("Can't find ") + what + " key " + key + " in cache.", __LINE__);
  return orvNoError;
}

}  // namespace orv_install_sba_files

using orv_install_sba_files::fail;
using orv_install_sba_files::kFunction;

OrvErrorPtr orvInstallSbaFiles(const std::string &folder) {
  using namespace orv_install_sba_files;
  return orvGuard({kFunction, kOrvInstallSbaFilesFile, __LINE__}, [&]() -> OrvErrorPtr {
    if (orvEngineCache == nullptr) return fail(8, kFunction, "Orvane cache does not exist.", __LINE__);
    std::vector<std::string> tables;
    // The parts are joined without a separator, so a folder given as "sba" instead of "sba\" would
    // lead to "sbaSfs".
    const std::string sfs = folder + "Sfs";
    if (OrvErrorPtr error = namesIn(sfs, "sfsTable", tables); error != orvNoError) return error;
    for (const std::string &name : tables) {
      OrvSfsTableDPI table(sfs + "\\" + name);
      if (OrvErrorPtr status = table.getError(); status != orvNoError) return status;
      if (OrvErrorPtr error = put(name, table); error != orvNoError) return error;
    }
    std::vector<std::string> pcodes;
    const std::string pcodeFolder = folder + "Pcode";
    if (OrvErrorPtr error = namesIn(pcodeFolder, "pcode", pcodes); error != orvNoError) return error;
    for (const std::string &name : pcodes) {
      OrvPcodeSrcTypeDPI pcode(pcodeFolder + "\\" + name);
      if (OrvErrorPtr status = pcode.getError(); status != orvNoError) return status;
      if (OrvErrorPtr error = putPcodeDPI(name, pcode); error != orvNoError) return error;
    }
    // A reference, not a copy: the rules must land in the process-wide object that later
    // selections read.
    OrvSbaMapping &mapping = orvSbaMapping();
    if (OrvErrorPtr error =
            OrvInitializeMapping<OrvSbaDPI>::initialize(folder + "SbaDPI", "sba.map", "sba", mapping.mappingKeySelector);
        error != orvNoError)
      return error;
    std::vector<std::string> keys;
    if (OrvErrorPtr error = mapping.mappingKeySelector.getKeys(keys); error != orvNoError)
      return orvPropagateError(error, kFunction, kOrvInstallSbaFilesFile, __LINE__);
    // Has to follow the three installations, because both the parameter sets and the names inside
    // them are looked up in the cache.
    for (const std::string &key : keys) {
      OrvSbaDPI dpi;
      if (OrvErrorPtr error = orvEngineCache->getByKey(key, dpi); error != orvNoError) return error;
      if (OrvErrorPtr error = requireKey(dpi.params.pcode, "Error retrieving pcode from cache", "pcode");
          error != orvNoError)
        return error;
      if (OrvErrorPtr error = requireKey(dpi.params.sfsTable, "Error retrieving sfs table from cache", "sfstable");
          error != orvNoError)
        return error;
    }
    return orvNoError;
  });
}
