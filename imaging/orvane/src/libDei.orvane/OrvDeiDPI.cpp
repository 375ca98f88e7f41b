/*
 * Reads Dei's parameter file from text and turns the record into a byte image and back. readAscii
 * fills the fields line by line and loads the tree file that a line names. copyToBytes,
 * initializeFromBytes and byteSize share one layout, so a change to a field must be made in all
 * three and in the size constants. The caller of copyToBytes provides the buffer, which must hold
 * at least byteSize() bytes.
 */
#include "OrvDeiDPI.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "OrvBytesIn.h"
#include "OrvBytesOut.h"
#include "OrvLineReader.h"
#include "orvGuard.h"
#include "orvNoError.h"
#include "orvPathInsideFolder.h"
#include "orvWarning.h"

namespace orv_dei_dpi {

const char *const kOrvDeiDPIFile = "src\\libDei.orvane\\OrvDeiDPI";

// Width of the version and key fields of the byte image.
constexpr std::size_t kTextField = 32;
// The two texts, the value and the weight count; the node count.
constexpr std::uint32_t kHeadSize = 2 * kTextField + 4 + 2;
constexpr std::uint32_t kTreeCountSize = 4;
// Five fields of four bytes each.
constexpr std::uint32_t kNodeSize = 20;
OrvErrorPtr fail(std::uint32_t code, const char *function, const std::string &message, std::int32_t line) {
  return OrvError::createFromString(code, function, message, kOrvDeiDPIFile, line);
}

// Cuts the text when it is read, so it equals what comes back from the byte image: a 40-character
// key keeps its first 31.
std::string kept(const std::string &text) { return text.substr(0, OrvDeiDPI::kTextLength); }

}  // namespace orv_dei_dpi

OrvDeiDPI::OrvDeiDPI() = default;
// A constructor cannot return the error, so callers must check getError() before they use the
// fields; lines read before the bad one have already changed them.
OrvDeiDPI::OrvDeiDPI(const std::string &path) { setStatus(readAscii(path)); }
OrvDeiDPI::~OrvDeiDPI() = default;

OrvErrorPtr OrvDeiDPI::readDecisionTree(const std::string &path, OrvDecisionTree &tree) {
  return OrvDecisionTree::read(path, orvDeiTreeOwner, tree);
}

OrvErrorPtr OrvDeiDPI::readAscii(const std::string &path) {
  namespace here = orv_dei_dpi;
  const char *const function = "OrvDeiDPI::readAscii";
  return orvGuardPlain({function, here::kOrvDeiDPIFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    return OrvLineReader::readNameValues(
        path, orvDeiDpiLines, here::kOrvDeiDPIFile,
        [&](OrvLineReader &lines, const char *, const char *name, const char *value) -> OrvErrorPtr {
          // lines.lines() is read when the lambda is called, so the error points at the line being
          // handled.
          const auto lineError = [&](std::int32_t sourceLine) {
            return OrvLineReader::lineError(lines.lines(), path, orvDeiDpiLines, here::kOrvDeiDPIFile, sourceLine);
          };
          const std::string key = name;
          // A repeated key, version or value line overwrites the earlier one, while a repeated
          // weight name adds a second entry.
          if (key == "key") {
            deiKey = here::kept(value);
          } else if (key == "version") {
            version = here::kept(value);
          } else if (key == "adjToneHelperDeiValue") {
            // sscanf converts nothing in a text with no leading number, such as 'lots', and the
            // line is refused.
            if (std::sscanf(value, "%f", &params.adjToneHelperDeiValue) != 1) return lineError(__LINE__);
          } else if (key == "decisionTree") {
            // The folder keeps its last backslash: for a\b\dei.dpi it is a\b\. A path with no
            // backslash gives no folder to hold the tree to, so the line is an error.
            const std::size_t slash = path.rfind('\\');
            if (slash == std::string::npos) return lineError(__LINE__);
            // Trees are read from the parameter file's folder only.
            const std::string treePath = orvPathInsideFolder(path.substr(0, slash + 1), value);
            if (treePath.empty()) {
              orvWarning("'" + path + "' names decision tree " + value + " outside its folder");
              return lineError(__LINE__);
            }
            if (const OrvErrorPtr error = readDecisionTree(treePath, params.DecisionTree); error != orvNoError) {
              // The line's error says only where; the tree's own error says why.
              orvWarning(std::string(error->getMessage()));
              return lineError(__LINE__);
            }
            // Runs once the tree is in params, so a tree that fails the check stays there and only
            // the returned error marks the record as bad.
            if (OrvErrorPtr error = OrvDeiParams::verifyDecisionTreee(params.DecisionTree); error != orvNoError)
              return error;
          } else {
            // The byte image counts the weights in 16 bits.
            if (params.weights.size() >= 0x7fff) return lineError(__LINE__);
            // The list can grow to 32767 entries, the largest count a signed 16-bit field can
            // hold.
            params.weights.push_back({key, static_cast<float>(std::strtod(value, nullptr))});
          }
          return orvNoError;
        });
  });
}

std::ostream &OrvDeiDPI::print(std::ostream &stream) {
  return stream << "OrvDeiDPI " << static_cast<const void *>(this) << " :\n" << params << "\n";
}

OrvDPI *OrvDeiDPI::clone() {
  try {
    OrvDeiDPI *copy = new (std::nothrow) OrvDeiDPI();
    if (copy == nullptr) return nullptr;
    copy->params = params;
    // Carries a reading error over, so a clone of a file that failed does not pass for a good one.
    copy->setStatus(getError());
    return copy;
  } catch (const std::bad_alloc &) {
    return nullptr;
  }
}

OrvErrorPtr OrvDeiDPI::copyToBytes(void *bytes) {
  namespace here = orv_dei_dpi;
  if (bytes == nullptr) return here::fail(105, "OrvDeiDPI::copyToBytes", "pBytes parameter is NULL", __LINE__);
  OrvBytesOut out(bytes);
  // Each text fills 32 bytes whatever its length, so the value starts at offset 64.
  out.fixedText(version, here::kTextField).fixedText(deiKey, here::kTextField);
  out.put(params.adjToneHelperDeiValue).put(static_cast<std::int16_t>(params.weights.size()));
  for (const OrvDeiWeight &weight : params.weights)
    out.put(static_cast<std::int16_t>(weight.name.size())).chars(weight.name).put(weight.weight);
  // The count is written even for an empty tree, because the reader expects one after the weights.
  out.put(params.nDecisionNodes());
  for (const OrvDecisionNode &node : params.DecisionTree.nodes)
    out.put(node.metric).put(node.threshold).put(node.lessEqualGoto).put(node.greaterGoto).put(node.value);
  return orvNoError;
}

OrvErrorPtr OrvDeiDPI::initializeFromBytes(const void *bytes) {
  namespace here = orv_dei_dpi;
  if (bytes == nullptr)
    return here::fail(105, "OrvDeiDPI::initializeFromBytes", "pBytes parameter is NULL", __LINE__);
  const char *const function = "OrvDeiDpi::initializeFromBytes";
  return orvGuardPlain({function, here::kOrvDeiDPIFile, __LINE__}, false, [&]() -> OrvErrorPtr {
    // Emptied first, so a failure further down leaves no old tree beside new weights.
    params.DecisionTree.nodes.clear();
    // The image holds the whole list: a list already held is replaced, not
    // added to.
    params.weights.clear();
    OrvBytesIn in(bytes);
    in.fixedText(version, here::kTextField, kTextLength).fixedText(deiKey, here::kTextField, kTextLength);
    in.take(params.adjToneHelperDeiValue);
    const auto weights = in.next<std::int16_t>();
    // With a negative count the loop would not run, and the bytes after it would be taken for the
    // node count.
    if (weights < 0) return here::fail(102, function, "The byte image holds a negative weight count.", __LINE__);
    for (std::int16_t i = 0; i < weights; ++i) {
      const auto length = in.next<std::int16_t>();
      // Cast to an unsigned size, -1 would ask for a huge number of characters.
      if (length < 0) return here::fail(102, function, "The byte image holds a negative name length.", __LINE__);
      OrvDeiWeight weight;
      in.chars(weight.name, static_cast<std::size_t>(length)).take(weight.weight);
      params.weights.push_back(weight);
    }
    const auto count = in.next<std::int32_t>();
    try {
      // Thrown here so that a negative count ends in the same error as a failed allocation; cast
      // to a size, it would be huge.
      if (count < 0) throw std::bad_alloc();
      params.DecisionTree.nodes.assign(static_cast<std::size_t>(count), OrvDecisionNode());
    } catch (const std::bad_alloc &) {
      return here::fail(202, function, "Couldn't allocate decision tree.", __LINE__);
    }
    // The nodes already exist, so each is filled in place, in the field order that copyToBytes
    // uses.
    for (OrvDecisionNode &node : params.DecisionTree.nodes)
      in.take(node.metric).take(node.threshold).take(node.lessEqualGoto).take(node.greaterGoto).take(node.value);
    return orvNoError;
  });
}

std::uint32_t OrvDeiDPI::byteSize() {
  namespace here = orv_dei_dpi;
  std::uint32_t size = here::kHeadSize + here::kTreeCountSize;
  // Six is the two-byte name length plus the four-byte weight. An empty record takes 74 bytes;
  // with one weight named 'flesh' and three nodes it takes 74 + 11 + 60 = 145.
  for (const OrvDeiWeight &weight : params.weights) size += 6 + static_cast<std::uint32_t>(weight.name.size());
  return size + here::kNodeSize * static_cast<std::uint32_t>(params.DecisionTree.nodes.size());
}
