// Dei's parameter file: a version and a key text (fixed fields of 32
// characters in the byte image) and one OrvDeiParams, read from a text
// file of "name = value" lines whose "decisionTree" line names the tree
// file beside it.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "OrvDPI.h"
#include "OrvDeiParams.h"

class OrvDeiDPI : public OrvDPI {
 public:
  // Characters a version or key text keeps (its field holds a terminator).
  static constexpr std::size_t kTextLength = 31;

  // Empty parameters, no error.
  OrvDeiDPI();
  // The file; a reading error becomes the status.
  explicit OrvDeiDPI(const std::string &path);
  ~OrvDeiDPI() override;

  // Reads the file (a path in the engine's form) into the record: "key",
  // "version", "adjToneHelperDeiValue", "decisionTree" (a tree file in the
  // file's folder, read and checked) and any other name a weight. 301 with
  // the line in error.
  OrvErrorPtr readAscii(const std::string &path);
  // A tree file over the Dei metric names; `tree` changes only on success.
  static OrvErrorPtr readDecisionTree(const std::string &path, OrvDecisionTree &tree);

  // "OrvDeiDPI <address> :" and the record's dump.
  std::ostream &print(std::ostream &stream) override;
  // The parameters and the status; not the texts.
  OrvDPI *clone() override;
  // The two 32-character texts, the value, the weights (count, then each
  // name's length, its characters and the weight) and the tree (count,
  // then five words a node), little-endian without gaps.
  OrvErrorPtr copyToBytes(void *bytes) override;
  OrvErrorPtr initializeFromBytes(const void *bytes) override;
  std::uint32_t byteSize() override;

  std::string version;
  // The file's own key (the base's key is the cache's).
  std::string deiKey;
  OrvDeiParams params;
};
