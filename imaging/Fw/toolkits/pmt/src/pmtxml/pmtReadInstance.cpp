#include "pmtReadInstance.h"

#include "PmtLogicalInstanceInterpreter.h"

std::istream &pmtReadInstance(std::istream &input, ZnSmartPtr<PmtMetadata> &tree) {
  PmtLogicalInstanceInterpreter interpreter;
  if (!interpreter.readDocument(input)) {
    input.setstate(std::ios::failbit);
    return input;
  }
  tree = tree.isNull() ? interpreter.getRoot() : interpreter.mergeInto(tree);
  // Reading to the end of the document leaves the stream at its end, not
  // failed.
  if (input.eof()) input.clear(std::ios::eofbit);
  return input;
}
