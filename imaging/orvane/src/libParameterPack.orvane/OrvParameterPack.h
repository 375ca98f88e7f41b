// A scene's parameter pack as paths, scenes and the render builder hold it:
// a facade over its body, which it creates and deletes.
#pragma once

#include <memory>

#include "OrvParameterPackImpl.h"

class OrvParameterPack : public OrvObject {
 public:
  OrvParameterPack();
  ~OrvParameterPack() override;
  OrvParameterPack(const OrvParameterPack &) = delete;
  OrvParameterPack &operator=(const OrvParameterPack &) = delete;

  std::int32_t getNumberOfOperands() const;
  std::int32_t getNumberOfCapabilityParameterPacks() const;
  std::int32_t getNumberOfBands() const;
  OrvErrorPtr getNthOperand(std::int32_t position, OrvOperandPtr &operand) const;
  OrvErrorPtr getNthCapabilityParameterPack(std::int32_t position, OrvCapabilityParameterPackPtr &pack) const;
  OrvErrorPtr addCapParamPack(OrvCapabilityParameterPackPtr pack);

  // Null when construction failed (the status says why).
  OrvParameterPackImpl *body() const { return impl.get(); }

 private:
  std::unique_ptr<OrvParameterPackImpl> impl;
};

using OrvParameterPackPtr = DroskSmartPtr<OrvParameterPack>;
