/*
 * Puts a scene capability in front of OrvSraCapabilityImpl, which holds the look-up tables and
 * does the arithmetic. The constructor makes sure that the tuning and common files are installed,
 * builds the implementation for the scene and keeps a failure as the object's status. The other
 * instance calls forward to that implementation; when it is absent they return the stored status
 * or a neutral value, or leave their outputs alone. The installed state is static and shared by
 * all instances, while tables and analysis results belong to one instance.
 */
#include "OrvSraCapability.h"

#include <new>

#include "OrvCommonSraDataDPI.h"
#include "OrvCommonSraLutDPI.h"
#include "OrvSraDPI.h"
#include "orvAcquireCapability.h"
#include "orvGuard.h"
#include "orvInstallPrefixedFiles.h"
#include "orvNoError.h"

namespace orv_sra_capability {

const char *const kOrvSraCapabilityFile = "src\\libSra.orvane\\OrvSraCapability";

OrvErrorPtr initializeSraDPI() {
  return orvInstallPrefixedFiles<OrvSraDPI>({"OrvSraCapability::initializeSraDPI", kOrvSraCapabilityFile, "sra",
                                             "sra-params", "dpi", false, "Can't open sra install dpi directory!"});
}

// The four installers in order; the first failure is reported as the
// step's own text.
OrvErrorPtr installFiles() {
  const struct {
    OrvErrorPtr (*install)();
    const char *failure;
  } steps[] = {
      {initializeSraDPI, "Error during OrvSraDPI cache initialization!"},
      {initializeOrvCommonSraFwdLutDPI, "Error during OrvCommonSraFwdLutDPI cache initialization!"},
      {initializeOrvCommonSraBkLutDPI, "Error during OrvCommonSraBkLutDPI cache initialization!"},
      {initializeOrvCommonSraDataDPI, "Error during OrvCommonSraDataDPI cache initialization!"},
  };
  // The loop stops at the first failure, so later installers are not run, and the installer's own
  // error is replaced by code 8 with the text from the table.
  for (const auto &step : steps)
    if (step.install() != orvNoError)
      return OrvError::create(8, "OrvSraCapability::initialize", step.failure, kOrvSraCapabilityFile, __LINE__);
  return orvNoError;
}

// The parameter first is the number that belongs to names[0]. With first = 1 and three names, 1 to
// 3 are valid, and 0 or 4 gives "Unknown" without touching the array.
const char *nameOf(std::int32_t value, const char *const *names, std::int32_t count, std::int32_t first) {
  return value >= first && value < first + count ? names[value - first] : "Unknown";
}

}  // namespace orv_sra_capability

using orv_sra_capability::kOrvSraCapabilityFile;

OrvInitializedFlag OrvSraCapability::initialized;

OrvErrorPtr OrvSraCapability::initialize() { return initialized.run(orv_sra_capability::installFiles); }

OrvSraCapability::OrvSraCapability(OrvScenePtr scene) {
  const char *const function = "OrvSraCapability::OrvSraCapability";
  // A constructor can't return an error, so the lambda's result becomes the status; callers must
  // check getError before relying on the object.
  setStatus(orvGuardPlain({function, kOrvSraCapabilityFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    if (OrvErrorPtr error = initialized.ensure(orv_sra_capability::installFiles); error != orvNoError) return error;
    auto *made = new (std::nothrow) OrvSraCapabilityImpl(scene);
    if (made == nullptr)
      return OrvError::create(202, function, "Failed in 'new OrvSraCapabilityImpl'.", kOrvSraCapabilityFile, __LINE__);
    // impl is set before its status is read, so a failed implementation stays attached: tables()
    // is then not null, and exportPack and analyze reach an object that reports its own error.
    impl = made;
    return made->getError();
  }));
}

OrvSraCapability::~OrvSraCapability() = default;

OrvErrorPtr OrvSraCapability::acquire(OrvScenePtr scene, const std::string &key,
                                      DroskSmartPtr<OrvSraCapability> &capability) {
  return orvAcquireCapability(scene.get(), key, capability,
                              {"OrvSraCapability::acquire", kOrvSraCapabilityFile, "OrvSraCapability"},
                              [&] { return new (std::nothrow) OrvSraCapability(scene); });
}

// The cast holds because the constructor above stores nothing but an OrvSraCapabilityImpl in impl.
OrvSraCapabilityImpl *OrvSraCapability::tables() const { return static_cast<OrvSraCapabilityImpl *>(impl); }

std::ostream &OrvSraCapability::print(std::ostream &stream) {
  stream << "#Begin OrvSraCapability Version = 01.05\n";
  if (tables() != nullptr)
    tables()->print(stream);
  else
    stream << "OrvSraCapability is not set\n";
  return stream << "#End OrvSraCapability\n";
}

bool OrvSraCapability::getCapabilityFlag() { return false; }

OrvErrorPtr OrvSraCapability::exportPack(OrvCapabilityParameterPackPtr &pack) {
  // Without tables the status tells why construction failed, and pack is left unchanged.
  if (tables() == nullptr) return getError();
  return tables()->exportPack(pack);
}

OrvErrorPtr OrvSraCapability::analyze(OrvScenePtr scene, const std::int16_t *shifts, double neu, double gm,
                                      double ill, float neutralStep) {
  if (tables() == nullptr) return getError();
  const OrvErrorPtr error = tables()->analyze(scene, shifts, neu, gm, ill, neutralStep);
  // A failed rerun clears the flag again, so an earlier success does not vouch for tables that the
  // new run may have overwritten.
  isAnalysisComplete = error == orvNoError;
  return error;
}

// A facade without tables reports 1.0, the contrast that changes nothing.
double OrvSraCapability::getGamma() { return tables() != nullptr ? tables()->gamma : 1.0; }

bool OrvSraCapability::wasGammaSet() { return tables() != nullptr && tables()->bWasGammaSet; }

// Without tables the three references are not written, so callers should set them beforehand.
void OrvSraCapability::getShifts(double &neu, double &gm, double &ill) {
  if (tables() == nullptr) return;
  neu = tables()->neu;
  gm = tables()->gm;
  ill = tables()->ill;
}

void OrvSraCapability::convertRgbToNeuGmIll(double &neu, double &gm, double &ill, double &grayPoint,
                                            const std::int16_t *rgb) {
  if (tables() != nullptr) tables()->convertRgbToNeuGmIll(neu, gm, ill, grayPoint, rgb);
}

std::string OrvSraCapability::printImageFormat(std::int32_t metric, std::int32_t layout, std::int32_t packing,
                                               std::int32_t width, std::int32_t height, std::int32_t bands,
                                               std::int32_t bitsPerPixel, std::int32_t lineStride) {
  using orv_sra_capability::nameOf;
  static const char *const metrics[] = {"PDen12", "Rim12", "Rom12"};
  static const char *const layouts[] = {"Pixel Interleaved", "Line Interleaved", "Band Interleaved"};
  static const char *const packings[] = {"Each channel packed in 1 Byte", "Each channel packed in 2 Bytes",
                                         "Each channel packed in 4 Bytes", "Entire pixel packed in 4 Bytes"};
  // Metrics are numbered from 1, layouts and packings from 0: metric 1 prints PDen12, while layout
  // 1 prints Line Interleaved.
  return std::string("\nImage format { Metric = ") + nameOf(metric, metrics, 3, 1) +
         "\n               Layout = " + nameOf(layout, layouts, 3, 0) +
         "\n               Packing = " + nameOf(packing, packings, 4, 0) +
         "\n               Width = " + std::to_string(width) + "\n               Height = " + std::to_string(height) +
         "\n               Bands = " + std::to_string(bands) +
         "\n               Bits per pixel = " + std::to_string(bitsPerPixel) +
         "\n               LineStride = " + std::to_string(lineStride) + "\n             }\n";
}
