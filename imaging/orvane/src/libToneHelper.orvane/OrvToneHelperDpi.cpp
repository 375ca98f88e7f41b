/*
 * Moves one tone-helper record between three forms: a parameter file, the object in memory and a
 * flat byte image. readAscii fills params from text through OrvToneHelperParameterReader, while
 * copyToBytes and initializeFromBytes write and read the image. Both of those go through
 * eachNumber, which keeps the order of the numbers in one place. byteSize has to agree with what
 * copyToBytes writes, because copyToBytes is given no buffer length.
 */
#include "OrvToneHelperDpi.h"

#include <new>
#include <sstream>

#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "OrvLineReader.h"
#include "OrvToneHelperParameterReader.h"
#include "orvGuard.h"
#include "orvNoError.h"

namespace orv_tone_helper_dpi {

const char *const kOrvToneHelperDpiFile = "src\\libToneHelper.orvane\\OrvToneHelperDpi";

// Bytes of the image besides the texts and the nodes: the two NULs, the
// numbers, the eight range ends and the two counts.
constexpr std::uint32_t kFixedSize = 2 + 2 + 4 + 4 + 2 + 4 + 4 + 4 + 8 * 2 + 4 + 4;
static_assert(kFixedSize == 50, "the fixed part of the byte image");
// One node's share of the image, so a field added to the node has to change this, putTree and
// takeTree together.
constexpr std::uint32_t kNodeSize = 20;

// Writes or reads the numbers in the image's order, so the two never
// disagree.
template <class Bytes, class Params>
void eachNumber(Bytes &bytes, Params &p) {
  // Moving a line here changes the layout, and images already written would then be read into the
  // wrong fields.
  bytes.field(p.maxValue);
  bytes.field(p.thresholdMultiplier);
  bytes.field(p.thresholdReductionFactor);
  bytes.field(p.minEdgeThreshold);
  bytes.field(p.minEdgeRatio);
  bytes.field(p.smoothingSizeFactor);
  bytes.field(p.smoothingSigma);
  for (auto *range : {&p.lowToneRange, &p.midLowToneRange, &p.midHighToneRange, &p.highToneRange}) {
    bytes.field(range->from);
    bytes.field(range->to);
  }
}

void putTree(OrvBytesOut &out, const OrvDecisionTree &tree) {
  // The count goes first because takeTree must size the vector before it can take a node; an empty
  // tree is just a zero count.
  out.put(static_cast<std::int32_t>(tree.nodes.size()));
  for (const OrvDecisionNode &node : tree.nodes)
    out.put(node.metric).put(node.threshold).put(node.lessEqualGoto).put(node.greaterGoto).put(node.value);
}

// False when the count is negative or its nodes cannot be had.
bool takeTree(OrvBytesIn &in, OrvDecisionTree &tree) {
  const auto count = in.next<std::int32_t>();
  // Checked before the cast below, which would turn -1 into the largest size_t.
  if (count < 0) return false;
  try {
    tree.nodes.assign(static_cast<std::size_t>(count), OrvDecisionNode());
  } catch (const std::bad_alloc &) {
    return false;
  }
  for (OrvDecisionNode &node : tree.nodes)
    in.take(node.metric).take(node.threshold).take(node.lessEqualGoto).take(node.greaterGoto).take(node.value);
  return true;
}

}  // namespace orv_tone_helper_dpi

using namespace orv_tone_helper_dpi;

OrvToneHelperDpi::OrvToneHelperDpi() = default;
OrvToneHelperDpi::OrvToneHelperDpi(const std::string &path) { setStatus(readAscii(path)); }
// Copies params by construction, not assignment, because the record's operator= would leave key
// and version empty in the new object.
OrvToneHelperDpi::OrvToneHelperDpi(const OrvToneHelperDpi &other) : OrvDPI(other), params(other.params) {
  setStatus(other.getError());
}
OrvToneHelperDpi::~OrvToneHelperDpi() = default;

OrvErrorPtr OrvToneHelperDpi::readAscii(const std::string &path) {
  const char *const function = "OrvToneHelperDPI::readAscii";
  return orvGuardPlain({function, kOrvToneHelperDpiFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    std::string text;
    // The whole file is loaded before the reader exists, so a file that can't be opened leaves
    // params unchanged.
    if (OrvLineReader::readFile(path, text) != OrvTextFileStatus::read)
      return OrvError::createFromString(301, function, "Can't open '" + path + "'.", kOrvToneHelperDpiFile, __LINE__);
    std::istringstream stream(text);
    OrvToneHelperParameterReader reader(this, path);
    const DroskErrorRef error = reader.read(stream);
    if (error.isNull()) return orvNoError;
    return OrvError::createFromString(301, function, "Error reading '" + path + "', " + error->getMessage(),
                                      kOrvToneHelperDpiFile, __LINE__);
  });
}

std::ostream &OrvToneHelperDpi::print(std::ostream &stream) {
  return stream << "OrvToneHelperDpi " << static_cast<const void *>(this) << " :\n" << params << "\n";
}

OrvDPI *OrvToneHelperDpi::clone() {
  try {
    // The nothrow new covers only the object itself; copying its strings and node vectors can
    // still throw, which the catch turns into the same null result.
    return new (std::nothrow) OrvToneHelperDpi(*this);
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

OrvErrorPtr OrvToneHelperDpi::copyToBytes(void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvToneHelperDpi::copyToBytes", "pBytes parameter is NULL", kOrvToneHelperDpiFile,
                            __LINE__);
  // The buffer must hold at least byteSize() bytes, taken after the last change to params.
  OrvBytesOut out(bytes);
  out.text(params.key).text(params.version);
  eachNumber(out, params);
  putTree(out, params.DecisionTree);
  putTree(out, params.DeiDecisionTree);
  return orvNoError;
}

OrvErrorPtr OrvToneHelperDpi::initializeFromBytes(const void *bytes) {
  if (bytes == nullptr)
    return OrvError::create(105, "OrvToneHelperDpi::initializeFromBytes", "pBytes parameter is NULL",
                            kOrvToneHelperDpiFile, __LINE__);
  return orvGuardPlain({"OrvTonehelperDpi::initializeFromBytes", kOrvToneHelperDpiFile, __LINE__}, false,
                       [&]() -> OrvErrorPtr {
                         // Emptied up front, so that when the first tree fails and the second is
                         // never reached, no old nodes stay behind.
                         params.DecisionTree.nodes.clear();
                         params.DeiDecisionTree.nodes.clear();
                         OrvBytesIn in(bytes);
                         in.text(params.key).text(params.version);
                         eachNumber(in, params);
                         if (!takeTree(in, params.DecisionTree) || !takeTree(in, params.DeiDecisionTree))
                           return OrvError::create(202, "OrvToneHelperDpi::initializeFromBytes",
                                                   "Couldn't allocate decision tree.", kOrvToneHelperDpiFile, __LINE__);
                         return orvNoError;
                       });
}

std::uint32_t OrvToneHelperDpi::byteSize() {
  // With key "A", version "1.0" and trees of 3 and 1 nodes this is 1 + 3 + 50 + 20 * 4 = 134.
  return static_cast<std::uint32_t>(params.key.size() + params.version.size() + kFixedSize +
                                    kNodeSize * (params.DecisionTree.nodes.size() + params.DeiDecisionTree.nodes.size()));
}
