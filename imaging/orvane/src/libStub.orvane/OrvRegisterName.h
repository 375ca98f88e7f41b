// A registrar of names: which capabilities a pass over the processing paths
// has already dealt with, so that a capability shared by several paths is
// initialised (or terminated) once.
#pragma once

#include <string>

#include "OrvError.h"

class OrvRegisterName {
 public:
  virtual ~OrvRegisterName();
  // ("register" itself is a reserved word.)
  virtual OrvErrorPtr registerName(const std::string &name) = 0;
  virtual bool isRegistered(const std::string &name) = 0;
  virtual OrvErrorPtr unregister(const std::string &name) = 0;
};
