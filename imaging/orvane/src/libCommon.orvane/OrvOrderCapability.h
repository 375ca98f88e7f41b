// A capability that belongs to a whole order (roll) rather than one scene.
#pragma once

#include "OrvCapability.h"

class OrvOrderCapability : public OrvCapability {
 public:
  OrvOrderCapability();
  ~OrvOrderCapability() override;

  // Records that the order's data has been gathered.
  virtual OrvErrorPtr collectOrderData();

  bool isOrderDataCollected = false;
};

using OrvOrderCapabilityPtr = DroskSmartPtr<OrvOrderCapability>;
