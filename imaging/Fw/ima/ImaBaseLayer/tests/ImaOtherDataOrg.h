// An organisation that is not a simple one, for the answers of the base
// class and the refusals of code that needs a simple one. It has no layout:
// every offset is 0 and it prints "other".
#pragma once

#include <ostream>

#include "ImaDataOrg.h"

class ImaOtherDataOrg : public ImaDataOrg {
 public:
  using ImaDataOrg::ImaDataOrg;
  ImaDataOrg *clone() const override { return new ImaOtherDataOrg(*this); }
  std::int32_t getByteSize() const override { return 0; }
  bool isSameLayout(const ImaDataOrg &, bool) const override { return false; }
  bool matchesLayout(std::uint32_t) const override { return false; }
  bool hasEvenBandSpacing() const override { return true; }
  std::int32_t getByteOffset(std::int32_t, std::int32_t, std::int32_t) const override { return 0; }
  std::int32_t getByteOffset(std::int32_t, std::int32_t) const override { return 0; }
  void print(std::ostream &stream) const override { stream << "other"; }
  ConstDroskSmartPtr<ImaDataOrg> withBands(std::int32_t) const override { return nullptr; }
  ConstDroskSmartPtr<ImaDataOrg> withSize(std::int32_t, std::int32_t) const override { return nullptr; }
  ConstDroskSmartPtr<ImaDataOrg> withDataType(const ImaDataType &) const override { return nullptr; }
};
