// "ICCCombineAgg": applies a chain of ICC profiles to an image in one pass.
// The profiles are named in numbered attribute sets ("profileName<i>",
// "transType<i>", "transRender<i>", one set per index below
// "MaxICCProfiles"); each set-up builds one "ICC Xform" per named profile,
// an "ICC Xform Combine" joining them in index order and an "ICC Effect"
// applying the result from "in" to "out". With no profile named the image
// passes through unchanged.
#pragma once

#include <cstdint>

#include "DroskSmartPtr.h"
#include "ImaColorSpace.h"
#include "ImaDataType.h"
#include "ImaOperation.h"
#include "ImaSimpleAttribute.h"
#include "ImaTransformAggregate.h"
#include "ImaTypeCodeText.h"
#include "declareColorSpaceAttribute.h"

class ImaICCCombineAgg : public ImaTransformAggregate, public ImaOperation {
 public:
  // "in" connected to output 0 of `input`, when given.
  explicit ImaICCCombineAgg(const DroskSmartPtr<ImaTransform> &input = DroskSmartPtr<ImaTransform>());
  ImaICCCombineAgg(const ImaICCCombineAgg &other);
  ~ImaICCCombineAgg() override;

  DroskSmartPtr<ImaTransform> clone() const override;
  const char *className() const override;
  // The framework's reading; the profiles named by the text must lie
  // inside the install folder.
  void restoreAttributes(ImaSaveTransformVector &list, std::istream &stream) override;
  // Rebuilds the members from the attributes.
  void setupTransform() override;
  // Without "cacheProfiles", marks every transform of the chain stale, so
  // that the next render opens the profiles again.
  void postRender() override;

  ImaSimpleAttribute<std::int32_t> *maxICCProfiles = nullptr;
  ImaColorSpaceAttribute *colorSpace = nullptr;
  ImaSimpleAttribute<ImaDataType::ImaType> *outputPrecision = nullptr;
  ImaSimpleAttribute<bool> *cacheProfiles = nullptr;
  // The numbered sets declared so far.
  std::int32_t declaredSets = 0;

 private:
  void maxICCProfilesChanged(const DroskSmartPtr<ImaAttribute> &attribute);
};
