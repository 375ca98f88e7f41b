// What the three path families add to a path: the names of the
// capabilities that the path configuration excluded from it (empty unless
// a path's initialize stores them), answered as a copy.
#pragma once

#include <list>
#include <string>

#include "OrvProcessingPath.h"

class OrvFamilyPath : public OrvProcessingPath {
 public:
  ~OrvFamilyPath() override;

  std::list<std::string> getExcludedCapabilityNames() override;
  std::string getVersion() override;

 protected:
  std::list<std::string> excludedCapabilityNames;
};
