// DC-Fastray under another name: the path DC-Premium hands a scene to when
// the scene's context asks for the enhanced rendering. The engine does not
// register it; only DC-Premium builds it.
#pragma once

#include <string>

#include "OrvDcFastrayPath.h"

class OrvDcFastrayPremiumPath : public OrvDcFastrayPath {
 public:
  ~OrvDcFastrayPremiumPath() override;

  std::string getName() override;
};
