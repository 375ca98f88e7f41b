// The root of the colour engine's objects: an intrusive count and a status
// error that records why the object cannot be used (constructors report
// their failures there, since they cannot return one).
#pragma once

#include "DroskMutex.h"
#include "DroskRefCount.h"
#include "OrvError.h"

class OrvObject : public DroskRefCount<DroskMutex> {
 public:
  OrvObject() noexcept;
  // A copy is a new object: count 0, no error.
  OrvObject(const OrvObject &other) noexcept;
  // Assignment leaves the target's count and status alone.
  OrvObject &operator=(const OrvObject &other) noexcept;
  virtual ~OrvObject();

  OrvErrorPtr getError() const noexcept { return status; }
  void setStatus(OrvErrorPtr error) noexcept { status = error; }

  OrvErrorPtr status;
};

using OrvObjectPtr = DroskSmartPtr<OrvObject>;
