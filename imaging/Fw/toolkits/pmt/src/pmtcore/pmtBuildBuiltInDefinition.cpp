#include "PmtPrototypeDictionary.h"
#include "pmtInitialize.h"

bool pmtBuildBuiltInDefinition() {
  return !pmtGetElementPrototypes(ptstring<char>())->find(ptstring<char>()).isNull();
}
