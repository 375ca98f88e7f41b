#include "pmtReadText.h"

PmtTextReader &pmtReadText(PmtTextReader &stream, std::string &target) {
  target.clear();
  stream.readRest(target);
  return stream;
}
