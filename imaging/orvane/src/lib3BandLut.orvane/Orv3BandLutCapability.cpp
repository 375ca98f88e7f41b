/*
 * Fills the engine cache from a list of table files and gives scenes a facade that finds its table
 * there by name. Both initialize and the scene constructor go through installFiles and share one
 * static flag. A table is cached under the name written in the list, so that same text must be
 * passed to acquire. The facade forwards apply, exportPack and print to the implementation it
 * holds. The engine cache and the install folder must be set before the files are installed.
 */
#include "Orv3BandLutCapability.h"

#include <cstring>
#include <new>

#include "OrvCache.h"
#include "OrvLineReader.h"
#include "orvAcquireCapability.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPathInsideFolder.h"

namespace orv_3band_lut_capability {

const char *const kOrv3BandLutCapabilityFile = "src\\lib3BandLut.orvane\\Orv3BandLutCapability";
const char *const kInitialize = "Orv3BandLutCapability::initialize";

// Reads the list file and installs each table file it names.
OrvErrorPtr installFiles() {
  if (orvEngineCache == nullptr)
    return OrvError::create(8, kInitialize, "Orvane cache does not exist.", kOrv3BandLutCapabilityFile, __LINE__);
  if (orvInstallFolder().empty())
    return OrvError::create(8, kInitialize, "Can't find install directory!", kOrv3BandLutCapabilityFile, __LINE__);
  const std::string folder = orvParameterFolder("common");
  return orvGuard({kInitialize, kOrv3BandLutCapabilityFile, __LINE__}, [&]() -> OrvErrorPtr {
    return OrvLineReader::readNameValues(
        folder + "common-3BandLuts.dpi", orv3BandLutListLines, kOrv3BandLutCapabilityFile,
        [&](OrvLineReader &, const char *, const char *name, const char *value) -> OrvErrorPtr {
          // Other names in the list, such as VERSION, are passed over without an error.
          if (std::strcmp(name, "LUT_DPI") != 0) return orvNoError;
          // The tables are read from the list's folder only.
          const std::string path = orvPathInsideFolder(folder, value);
          // An empty path means the name was refused, so the error is returned before a table file
          // is opened.
          if (path.empty())
            return OrvError::createFromString(301, kInitialize,
                                              "Can't open '" + std::string(value) +
                                                  "': the name leads out of the folder '" + folder + "'.",
                                              kOrv3BandLutCapabilityFile, __LINE__);
          OrvCommon3BandLutDPI table(path);
          if (OrvErrorPtr status = table.getError(); status != orvNoError) return status;
          // The key is the listed name, not the full path: "LUT_DPI = mixed.lut" is found again as
          // "mixed.lut". The token is not used afterwards, since look-ups go by key.
          OrvCacheToken token = OrvInvalidToken;
          return orvEngineCache->putByKey(token, value, table);
        });
  });
}

}  // namespace orv_3band_lut_capability

using orv_3band_lut_capability::kOrv3BandLutCapabilityFile;

OrvInitializedFlag Orv3BandLutCapability::initialized;

// Reads the list again even after an earlier success; the constructor uses ensure instead.
OrvErrorPtr Orv3BandLutCapability::initialize() { return initialized.run(orv_3band_lut_capability::installFiles); }

Orv3BandLutCapability::Orv3BandLutCapability() = default;

Orv3BandLutCapability::Orv3BandLutCapability(OrvScenePtr scene, const std::string &name) {
  const char *const function = "Orv3BandLutCapability::Orv3BandLutCapability";
  setStatus(orvGuardPlain({function, kOrv3BandLutCapabilityFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = initialized.ensure(orv_3band_lut_capability::installFiles); error != orvNoError)
      return error;
    auto *made = new (std::nothrow) Orv3BandLutCapabilityImpl(scene, name);
    if (made == nullptr)
      return OrvError::create(202, function, "Failed in 'new Orv3BandLutCapabilityImpl'.", kOrv3BandLutCapabilityFile,
                              __LINE__);
    // Set before the error is returned, so a facade whose key was not cached still holds the
    // identity record along with its error status.
    impl = made;
    return made->getError();
  }));
}

Orv3BandLutCapability::~Orv3BandLutCapability() = default;

OrvErrorPtr Orv3BandLutCapability::acquire(OrvScenePtr scene, const std::string &name,
                                           DroskSmartPtr<Orv3BandLutCapability> &capability) {
  // The lambda makes the facade for a name the scene does not hold yet; acquiring the same name
  // again gives the same object.
  return orvAcquireCapability(scene.get(), name, capability,
                              {"Orv3BandLutCapability::acquire", kOrv3BandLutCapabilityFile, "Orv3BandLutCapability"},
                              [&] { return new (std::nothrow) Orv3BandLutCapability(scene, name); });
}

// Null both when nothing was made and when the held object is of another type, so callers test the
// result before using it.
Orv3BandLutCapabilityImpl *Orv3BandLutCapability::getImpl() { return dynamic_cast<Orv3BandLutCapabilityImpl *>(impl); }

std::ostream &Orv3BandLutCapability::print(std::ostream &stream) {
  stream << "#Begin Orv3BandLutCapability Version = 01.01\n";
  if (getImpl() != nullptr)
    getImpl()->print(stream);
  else
    stream << "Orv3BandLutCapability is not set";
  return stream << "\n#End Orv3BandLutCapability\n";
}

bool Orv3BandLutCapability::getCapabilityFlag() { return false; }

OrvErrorPtr Orv3BandLutCapability::withoutTable() const {
  // An earlier failure, such as a list file that could not be read, is reported as it was instead
  // of the general code 1.
  if (getError() != orvNoError) return getError();
  return OrvError::create(1, "Orv3BandLutCapability", "Orv3BandLutCapability is not set", kOrv3BandLutCapabilityFile,
                          __LINE__);
}

OrvErrorPtr Orv3BandLutCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  if (getImpl() == nullptr) return withoutTable();
  return getImpl()->exportPack(pack);
}

OrvErrorPtr Orv3BandLutCapability::apply(OrvImageData &image) {
  if (getImpl() == nullptr) return withoutTable();
  return getImpl()->apply(image);
}

OrvErrorPtr Orv3BandLutCapability::analyze(OrvImageData &image) {
  const OrvErrorPtr error = apply(image);
  // Written on failure too, so a failed run clears the flag left by an earlier success.
  isAnalysisComplete = error == orvNoError;
  return error;
}
