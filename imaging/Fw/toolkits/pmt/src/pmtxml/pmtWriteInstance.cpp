#include "pmtWriteInstance.h"

#include "PmtLogicalInstanceInterpreter.h"

std::ostream &pmtWriteInstance(std::ostream &output, const ZnSmartPtr<PmtMetadata> &tree) {
  PmtLogicalInstanceInterpreter(tree).writeDocument(output);
  return output;
}
