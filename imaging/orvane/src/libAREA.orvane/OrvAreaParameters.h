// One AREA parameter file of <install>\dataPathItems\area: the key it is
// installed under, the red-eye parameter file it names and the triage
// limits. The red-eye set itself is filled by the installation, which
// knows whether this file is the one that owns the shared templates.
#pragma once

#include <ostream>
#include <string>

#include "OrvAreaTriageParameters.h"
#include "OrvObject.h"
#include "RE_Parameters.h"

class OrvAreaParameters : public OrvObject {
 public:
  // Defaults, then the file; its error becomes the status.
  explicit OrvAreaParameters(const std::string &path);
  OrvAreaParameters(const OrvAreaParameters &) = delete;
  OrvAreaParameters &operator=(const OrvAreaParameters &) = delete;
  ~OrvAreaParameters() override;

  // Exact, case-sensitive names; a later line of a name wins.
  OrvErrorPtr readAscii(const std::string &path);
  std::ostream &print(std::ostream &stream) const;

  std::string areaParamPath;
  std::string version;
  std::string key;
  OrvAreaTriageParameters triageParameters;
  RE_Parameters reParameters;
};

using OrvAreaParametersPtr = DroskSmartPtr<OrvAreaParameters>;
