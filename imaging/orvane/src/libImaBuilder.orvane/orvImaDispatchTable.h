// What the render builder does with each operand type code: the kind of
// step and the factory that makes the step's aggregate. A code whose
// factory is not there fails the build with a clear error; giving a code
// its factory is one line of the shipped table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "DroskSmartPtr.h"
#include "ImaMatrix.h"
#include "ImaTransform.h"
#include "OrvError.h"
#include "OrvOperand.h"
#include "TscGeneralKernel.h"

enum class OrvImaStep : std::int32_t {
  // Renders nothing; the chain stays as it is.
  pass,
  // One aggregate made from the operand.
  single,
  // The operand's matrix of any element type, as doubles, made into one
  // aggregate.
  matrix,
  // The same for a filter kernel.
  kernel,
  // A look-up table, composed with the like tables that follow it.
  lut,
  // One aggregate, plus the density variants from the image entering it.
  asea,
  // One aggregate per defect record, each chained after the one before.
  defect,
};

using OrvImaAggregateFactory = OrvErrorPtr (*)(const DroskSmartPtr<OrvOperand> &operand,
                                               DroskSmartPtr<ImaTransform> &aggregate);
using OrvImaMatrixAggregateFactory = OrvErrorPtr (*)(const ImaMatrix<double> &matrix,
                                                     DroskSmartPtr<ImaTransform> &aggregate);
using OrvImaKernelAggregateFactory = OrvErrorPtr (*)(const ConstDroskSmartPtr<TscGeneralKernel> &kernel,
                                                     DroskSmartPtr<ImaTransform> &aggregate);
// One aggregate per record of the defect operand, in list order, each
// already given its record's settings and region.
using OrvImaDefectAggregatesFactory = OrvErrorPtr (*)(const DroskSmartPtr<OrvOperand> &operand,
                                                      std::vector<DroskSmartPtr<ImaTransform>> &aggregates);

struct OrvImaDispatchEntry {
  std::int32_t code;
  OrvImaStep step;
  OrvImaAggregateFactory make;
  OrvImaMatrixAggregateFactory makeMatrix;
  OrvImaKernelAggregateFactory makeKernel;
  OrvImaDefectAggregatesFactory makeDefects;
};

constexpr OrvImaDispatchEntry orvImaPass(std::int32_t code) {
  return {code, OrvImaStep::pass, nullptr, nullptr, nullptr, nullptr};
}
constexpr OrvImaDispatchEntry orvImaSingle(std::int32_t code, OrvImaAggregateFactory make) {
  return {code, OrvImaStep::single, make, nullptr, nullptr, nullptr};
}
constexpr OrvImaDispatchEntry orvImaMatrix(std::int32_t code, OrvImaMatrixAggregateFactory make) {
  return {code, OrvImaStep::matrix, nullptr, make, nullptr, nullptr};
}
constexpr OrvImaDispatchEntry orvImaKernel(std::int32_t code, OrvImaKernelAggregateFactory make) {
  return {code, OrvImaStep::kernel, nullptr, nullptr, make, nullptr};
}
constexpr OrvImaDispatchEntry orvImaLut(std::int32_t code) {
  return {code, OrvImaStep::lut, nullptr, nullptr, nullptr, nullptr};
}
constexpr OrvImaDispatchEntry orvImaAsea(std::int32_t code, OrvImaAggregateFactory make) {
  return {code, OrvImaStep::asea, make, nullptr, nullptr, nullptr};
}
constexpr OrvImaDispatchEntry orvImaDefect(std::int32_t code, OrvImaDefectAggregatesFactory make) {
  return {code, OrvImaStep::defect, nullptr, nullptr, nullptr, make};
}

struct OrvImaDispatchTable {
  const OrvImaDispatchEntry *entries;
  std::size_t count;

  // The entry of the code, or null for a code the builder does not know.
  const OrvImaDispatchEntry *find(std::int32_t code) const {
    for (std::size_t i = 0; i < count; ++i)
      if (entries[i].code == code) return &entries[i];
    return nullptr;
  }
  // Whether the entry's step has what it needs to build.
  static bool hasFactory(const OrvImaDispatchEntry &entry) {
    switch (entry.step) {
      case OrvImaStep::pass:
      case OrvImaStep::lut:
        return true;
      case OrvImaStep::single:
      case OrvImaStep::asea:
        return entry.make != nullptr;
      case OrvImaStep::matrix:
        return entry.makeMatrix != nullptr;
      case OrvImaStep::kernel:
        return entry.makeKernel != nullptr;
      case OrvImaStep::defect:
        return entry.makeDefects != nullptr;
    }
    return false;
  }
};

// The table the library ships (constant data: nothing runs at start-up).
extern const OrvImaDispatchTable orvImaDispatchTable;
