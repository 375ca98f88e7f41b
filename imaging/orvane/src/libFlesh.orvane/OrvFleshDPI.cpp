/*
 * Moves the flesh settings between three forms: the parameter text file, the model in memory and a
 * flat byte image. readAscii fills the model from the text, then makes sure that the belief
 * network and 3-D table it names are in OrvFleshRegistry, loading them on the first use of a key.
 * copyToBytes and initializeFromBytes share one list of fields and offsets, so both directions
 * agree. The static find, save and read functions wrap the registry and the file readers in
 * orvGuard and report through OrvErrorPtr.
 */
#include "OrvFleshDPI.h"

#include <cstring>
#include <sstream>

#include "FleshParameterReader.h"
#include "Iem3DLutIO.h"
#include "OrvFleshRegistry.h"
#include "OrvLineReader.h"
#include "orvEngineState.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPathInsideFolder.h"
#include "orvPropagateError.h"

namespace orv_flesh_dpi {

const char *const kOrvFleshDPIFile = "src\\libFlesh.orvane\\OrvFleshDPI";

// The model's fields at their offsets in the native library's layout, for
// both directions of the byte image; pointers are not among them.
template <class Visit>
void visitFields(FleshModel &m, Visit &&visit) {
  // A field missing from this list is lost in the byte image and comes back with its default.
  // Offsets must not overlap and must stay inside kByteSize, since nothing checks them at run
  // time. The text keys, for example, start at 104, 4200 and 8296, which leaves 4096 bytes for
  // each, and the last field starts at 24816 of 24984.
  FleshParams &p = m.params;
  visit(8, p.axialProb);
  visit(16, p.clipAmount);
  visit(24, p.loff);
  visit(26, p.soff);
  visit(28, p.toff);
  visit(32, p.lscale);
  visit(40, p.sscale);
  visit(48, p.tscale);
  visit(68, p.useAdvanced);
  visit(72, p.growThreshold);
  visit(80, p.regionThreshold);
  visit(88, p.stOnly);
  visit(92, p.tSpace);
  visit(96, p.oneDTable);
  visit(104, p.lCondProbKey);
  visit(4200, p.sCondProbKey);
  visit(8296, p.tCondProbKey);
  visit(12392, p.bayesianNetKey);
  visit(16488, p.threeDLutKey);
  visit(20584, p.beta);
  visit(20592, p.frontLitBeta);
  visit(20600, p.backLitBeta);
  visit(20608, p.fleshPrefAdj);
  visit(20616, p.fleshNeutralAim);
  visit(20624, p.fleshCountThresh);
  visit(20632, p.percentFleshAdj);
  visit(20640, p.exposureLimit);
  visit(20648, p.intermediateImageDir);
  visit(24744, p.writeIntermediateImages);
  visit(24745, p.useSmallAnalysisImage);
  visit(24746, p.darkenOnly);
  FleshResults &r = m.results;
  visit(24752, r.weightedAverage);
  visit(24760, r.sumOfWeights);
  visit(24768, r.percentFlesh);
  visit(24776, r.fleshAdj);
  visit(24784, r.maxProb);
  visit(24792, r.threshold);
  visit(24800, r.fleshShift);
  visit(24816, m.totalShifts);
}

// Marks whether the network of the key is registered (the analysis looks it
// up by key itself).
void markNetwork(FleshParams &params) {
  // The local shared_ptr ends with this function, so bn holds no share in the network and must not
  // be relied on once the registries are released. The const_cast only fits the field's type; the
  // network is shared as const and must not be changed through it.
  std::shared_ptr<const BnTree> network;
  params.bn = params.bayesianNetKey[0] != '\0' && OrvFleshRegistry::instance().findBnTree(params.bayesianNetKey, network)
                  ? const_cast<BnTree *>(network.get())
                  : nullptr;
}

}  // namespace orv_flesh_dpi

using orv_flesh_dpi::kOrvFleshDPIFile;

OrvFleshDPI::OrvFleshDPI() = default;

OrvFleshDPI::OrvFleshDPI(const std::string &path) { setStatus(readAscii(path)); }

OrvFleshDPI::OrvFleshDPI(const OrvFleshDPI &other) : OrvDPI(other), model(other.model) {}

OrvFleshDPI &OrvFleshDPI::operator=(const OrvFleshDPI &other) {
  OrvDPI::operator=(other);
  model = other.model;
  return *this;
}

OrvFleshDPI::~OrvFleshDPI() = default;

// The order matters: the settings come first because they supply the keys for the network and the
// table. The reader writes straight into the model, so a failure can leave it partly changed.
OrvErrorPtr OrvFleshDPI::readAscii(const std::string &path) {
  return orvGuard({"OrvFleshDPI::readAscii", kOrvFleshDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    std::string text;
    if (OrvLineReader::readFile(path, text) != OrvTextFileStatus::read)
      return OrvError::createFromString(301, "OrvFleshDPI::readAscii", "Can't open '" + path + "'.", kOrvFleshDPIFile,
                                        __LINE__);
    std::istringstream stream(text);
    FleshParams &params = model.params;
    FleshParameterReader reader(&params);
    // A result that is not null means failure. It is replaced by error 302, which names the file.
    if (!reader.read(stream).isNull())
      return OrvError::createFromString(302, "OrvFlesh::readAscii", "Error reading Flesh DPI file '" + path + "'",
                                        kOrvFleshDPIFile, __LINE__);
    // Both gains are the one beta, whatever the file says of them.
    params.frontLitBeta = params.backLitBeta = params.beta;
    const std::string folder = orvParameterFolder("flesh\\FleshDPI");
    // The network and the table are named by the parameter file, and are
    // read only from its folder.
    const auto outside = [&](const char *key) {
      return OrvError::createFromString(301, "OrvFleshDPI::readAscii",
                                        "Can't open '" + std::string(key) + "': the name leads out of the folder '" +
                                            folder + "'.",
                                        kOrvFleshDPIFile, __LINE__);
    };
    // An empty key means no network. The registry is asked before the disk, so when two parameter
    // files name the same key, the second one shares the network that the first one loaded.
    if (params.bayesianNetKey[0] != '\0') {
      std::shared_ptr<const BnTree> network;
      bool found = false;
      if (OrvErrorPtr error = findBnTree(network, params.bayesianNetKey, found); error != orvNoError) return error;
      if (!found) {
        const std::string path = orvPathInsideFolder(folder, params.bayesianNetKey);
        // An empty path is the sign that the name leads out of the folder, so it must be tested
        // before the file is read.
        if (path.empty()) return outside(params.bayesianNetKey);
        if (OrvErrorPtr error = readBnTree(path, network); error != orvNoError)
          return error;
        // Saved under the key as the parameter file spells it, not under the path, because later
        // lookups use that key.
        if (OrvErrorPtr error = saveBnTree(params.bayesianNetKey, network); error != orvNoError) return error;
      }
      params.bn = const_cast<BnTree *>(network.get());
    }
    // Unlike the network, the table leaves no pointer in the model: the local copy is dropped here
    // and the analysis fetches the table by key. Loading it now makes a missing or unreadable file
    // fail while the parameter file is being read.
    if (params.threeDLutKey[0] != '\0') {
      Iem3DLut table;
      bool found = false;
      if (OrvErrorPtr error = find3DLut(table, params.threeDLutKey, found); error != orvNoError) return error;
      if (!found) {
        const std::string path = orvPathInsideFolder(folder, params.threeDLutKey);
        if (path.empty()) return outside(params.threeDLutKey);
        if (OrvErrorPtr error = read3DLut(path, table); error != orvNoError) return error;
        if (OrvErrorPtr error = save3DLut(params.threeDLutKey, table); error != orvNoError) return error;
      }
    }
    return orvNoError;
  });
}

std::ostream &OrvFleshDPI::print(std::ostream &stream) {
  stream << "OrvFleshDPI " << static_cast<const void *>(this) << " :\n";
  model.print(stream);
  return stream << "\n";
}

OrvDPI *OrvFleshDPI::clone() { return new OrvFleshDPI(*this); }

// The caller's buffer must hold at least byteSize() bytes, as its size cannot be checked here.
OrvErrorPtr OrvFleshDPI::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvFleshDPI::copyToBytes", "pBytes parameter is NULL", kOrvFleshDPIFile, __LINE__);
  auto *out = static_cast<unsigned char *>(bytes);
  // Clearing first gives the gaps between fields, the places of the pointers and the tail a fixed
  // value of zero instead of whatever the buffer held.
  std::memset(out, 0, kByteSize);
  orv_flesh_dpi::visitFields(model, [&](std::size_t offset, const auto &field) {
    std::memcpy(out + offset, &field, sizeof field);
  });
  return orvNoError;
}

OrvErrorPtr OrvFleshDPI::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvFleshDPI::initializeFromBytes", "pBytes parameter is NULL", kOrvFleshDPIFile,
                            __LINE__);
  const auto *in = static_cast<const unsigned char *>(bytes);
  // Starting from a fresh model gives everything that the image does not carry its default, rather
  // than a value left from earlier use.
  model = FleshModel();
  orv_flesh_dpi::visitFields(model, [&](std::size_t offset, auto &field) { std::memcpy(&field, in + offset, sizeof field); });
  // Texts end inside their fields whatever the image holds.
  for (char *text : {model.params.lCondProbKey, model.params.sCondProbKey, model.params.tCondProbKey,
                     model.params.bayesianNetKey, model.params.threeDLutKey, model.params.intermediateImageDir})
    text[FleshParams::kTextSize - 1] = '\0';
  // The copy above may put any byte into a bool, and reading a bool that holds something other
  // than 0 or 1 is undefined. Each flag is therefore read as a plain byte and set again, so that 2
  // becomes true.
  for (bool *flag : {&model.params.tSpace, &model.params.useSmallAnalysisImage, &model.params.darkenOnly})
    *flag = *reinterpret_cast<const unsigned char *>(flag) != 0;
  // Has to follow the termination of the texts, because the network is looked up by its key as a C
  // string.
  orv_flesh_dpi::markNetwork(model.params);
  return orvNoError;
}

std::uint32_t OrvFleshDPI::byteSize() { return kByteSize; }

// A key that is not registered is no error: the result is orvNoError with found false, so callers
// must test both. Clearing found before the guard keeps it false if the lookup throws.
OrvErrorPtr OrvFleshDPI::find3DLut(Iem3DLut &table, const std::string &key, bool &found) {
  found = false;
  return orvGuard({"OrvFleshDPI::find3DLut", kOrvFleshDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    found = OrvFleshRegistry::instance().find3DLut(key, table);
    return orvNoError;
  });
}

OrvErrorPtr OrvFleshDPI::findBnTree(std::shared_ptr<const BnTree> &network, const std::string &key, bool &found) {
  found = false;
  return orvGuard({"OrvFleshDPI::findBnTree", kOrvFleshDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    found = OrvFleshRegistry::instance().findBnTree(key, network);
    return orvNoError;
  });
}

OrvErrorPtr OrvFleshDPI::save3DLut(const std::string &key, const Iem3DLut &table) {
  return orvGuard({"OrvFleshDPI::save3DLut", kOrvFleshDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    OrvFleshRegistry::instance().save3DLut(key, table);
    return orvNoError;
  });
}

OrvErrorPtr OrvFleshDPI::saveBnTree(const std::string &key, std::shared_ptr<const BnTree> network) {
  return orvGuard({"OrvFleshDPI::saveBnTree", kOrvFleshDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    // The registry is handed this function's share of the network, not a copy of the tree.
    OrvFleshRegistry::instance().saveBnTree(key, std::move(network));
    return orvNoError;
  });
}

// A reader that throws leaves the caller's table untouched, since the assignment comes after the
// read. The path is added to the error afterwards, outside the guard.
OrvErrorPtr OrvFleshDPI::read3DLut(const std::string &path, Iem3DLut &table) {
  OrvErrorPtr error = orvGuard({"OrvFleshDPI::read3DLut", kOrvFleshDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    table = iemRead3DLut(path);
    return orvNoError;
  });
  if (error != orvNoError)
    orvAddContext(error, "OrvFleshDPI::read3DLut", ("Error reading 3DLut '" + path + "'").c_str(), kOrvFleshDPIFile,
                  __LINE__);
  return error;
}

OrvErrorPtr OrvFleshDPI::readBnTree(const std::string &path, std::shared_ptr<const BnTree> &network) {
  OrvErrorPtr error = orvGuard({"OrvFleshDPI::readBnTree", kOrvFleshDPIFile, __LINE__}, [&]() -> OrvErrorPtr {
    // The tree is read into a local object and published as a shared const network only once the
    // read has succeeded, so a failure leaves the caller's pointer unchanged.
    BnTree read;
    const std::int32_t result = read.read(path);
    if (result != 0)
      return OrvError::createFromString(1, "OrvFleshDPI::readBnTree",
                                        "Error (" + std::to_string(result) + ") reading BnTree '" + path + "'",
                                        kOrvFleshDPIFile, __LINE__);
    network = std::make_shared<const BnTree>(read);
    return orvNoError;
  });
  // The result check above creates its error with code 1 and already names the path, so context is
  // added only for other codes.
  if (error != orvNoError && error->getCode() != 1)
    orvAddContext(error, "OrvFleshDPI::readBnTree", ("Caught exception reading bnTree '" + path + "'").c_str(),
                  kOrvFleshDPIFile, __LINE__);
  return error;
}
