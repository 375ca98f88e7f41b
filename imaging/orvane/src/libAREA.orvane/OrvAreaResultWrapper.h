// Keeps the region list of one AREA analysis alive for as long as the
// capability or any operand exported from it holds it: the corrections'
// correctors point into its regions and their eye records.
#pragma once

#include "DroskSmartPtr.h"
#include "OrvObject.h"
#include "RE_SkinRegion.h"

class OrvAreaResultWrapper : public OrvObject {
 public:
  // Takes over `regions`, a list made by RE_Select::New_Regions.
  explicit OrvAreaResultWrapper(RE_SkinRegion *regions) : regions(regions) {}
  OrvAreaResultWrapper(const OrvAreaResultWrapper &) = delete;
  OrvAreaResultWrapper &operator=(const OrvAreaResultWrapper &) = delete;
  ~OrvAreaResultWrapper() override;

  RE_SkinRegion *regions;
};

using OrvAreaResultWrapperPtr = DroskSmartPtr<OrvAreaResultWrapper>;
