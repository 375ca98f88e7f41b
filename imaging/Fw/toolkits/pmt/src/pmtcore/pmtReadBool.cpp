#include "pmtReadBool.h"

#include <string>

PmtTextReader &pmtReadBool(PmtTextReader &stream, bool &target) {
  std::string word;
  target = stream.readWord(word) && word == "true";
  return stream;
}
