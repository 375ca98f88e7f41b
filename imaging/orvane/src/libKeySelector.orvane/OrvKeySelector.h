// Picks the key of a parameter file for a scene: typed selection parameters
// named after scene-context values and an ordered list of rules, read from
// the selection text of a mapping file; the first rule that the scene's
// values match gives the key. Copies are deep. No lock: a shared selector is
// guarded by its user.
#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "OrvKSImpl.h"
#include "OrvObject.h"
#include "OrvSceneContext.h"

class OrvKeySelector : public OrvObject {
 public:
  OrvKeySelector();
  OrvKeySelector(const OrvKeySelector &other);
  OrvKeySelector &operator=(const OrvKeySelector &other);
  ~OrvKeySelector() override;

  OrvErrorPtr init(std::istream &stream);
  // The empty key when no rule matches.
  OrvErrorPtr selectKey(const OrvSceneContextPtr &context, std::string &key);
  // Every rule's key in rule order, repeats included.
  OrvErrorPtr getKeys(std::vector<std::string> &keys);

  // Null when the body could not be made (the status then says why).
  OrvKSImpl *body() const { return impl.get(); }

 private:
  // The status for a call on a selector without a body.
  OrvErrorPtr missingBody() const;

  std::unique_ptr<OrvKSImpl> impl;
};

std::ostream &operator<<(std::ostream &stream, OrvKeySelector &selector);
