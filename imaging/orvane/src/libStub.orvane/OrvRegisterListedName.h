// A registrar bound to one list of names of the engine, under a lock of its
// own. The lock is re-entrant: registerName asks isRegistered, through its
// virtual slot, while it holds it.
#pragma once

#include <list>
#include <string>

#include "DroskMutex.h"
#include "OrvRegisterName.h"

class OrvInitImpl;

class OrvRegisterListedName : public OrvRegisterName {
 public:
  OrvRegisterListedName(const OrvRegisterListedName &) = delete;
  OrvRegisterListedName &operator=(const OrvRegisterListedName &) = delete;
  ~OrvRegisterListedName() override;

  // Adds the name unless it is there; never fails.
  OrvErrorPtr registerName(const std::string &name) override;
  // Exact, case-sensitive comparison.
  bool isRegistered(const std::string &name) override;
  // Removes the first equal name, if any; never fails.
  OrvErrorPtr unregister(const std::string &name) override;

  OrvInitImpl *owner;

 protected:
  OrvRegisterListedName(OrvInitImpl *engine, std::list<std::string> &served);

 private:
  DroskMutex lock;
  std::list<std::string> &names;
};
