#include "OrvImaAstAggregate.h"

#include <cstdint>
#include <new>

#include "ImaAstOperationT.h"
#include "OrvError.h"
#include "Tsc1DLutT.h"
#include "orvAliasSoleMember.h"
#include "orvNoError.h"

namespace orv_ima_ast_aggregate {

const char *const kOrvImaAstAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaAst";
const char *const kFunction = "OrvImaAstAggregate::OrvImaAstAggregate";

OrvErrorPtr fail(std::uint32_t code, const char *message, std::int32_t line) {
  return OrvError::create(code, kFunction, message, kOrvImaAstAggregateFile, line);
}

// A one-curve copy of n entries; an operand without tables gives a table
// without entries, which the kernel's output check refuses at render time.
template <class E>
ConstDroskSmartPtr<Tsc1DLut> tableOf(const E *entries, std::int32_t n) {
  static const E none{};
  return ConstDroskSmartPtr<Tsc1DLut>(new Tsc1DLutT<E>(const_cast<E *>(entries != nullptr && n > 0 ? entries : &none), 1,
                                                       n > 0 ? n : 0, Tsc1DLutT<E>::copy));
}

}  // namespace orv_ima_ast_aggregate

OrvImaAstAggregate::OrvImaAstAggregate(const DroskSmartPtr<OrvOperand> &source) {
  using orv_ima_ast_aggregate::fail;
  using orv_ima_ast_aggregate::tableOf;
  try {
    auto *ast = dynamic_cast<OrvAstOperand *>(source.get());
    if (ast == nullptr) {
      setStatus(*fail(105, "OrvOperandPtr is wrong type.", __LINE__));
      return;
    }
    operand = DroskSmartPtr<OrvAstOperand>(ast);
    std::int32_t size = 0;
    const std::int16_t *tone = nullptr;
    const std::int32_t *gains = nullptr;
    if (OrvErrorPtr error = ast->getLuts(size, tone, gains); error != orvNoError) {
      setStatus(*error);
      return;
    }
    ConstDroskSmartPtr<Tsc1DLut> toneTable, gainTable;
    try {
      toneTable = tableOf<short>(tone, size);
      gainTable = tableOf<std::int32_t>(gains, size);
    } catch (const std::bad_alloc &) {
      setStatus(*fail(202, "Failed in 'new Tsc1DLutT'.", __LINE__));
      return;
    }
    try {
      operation = DroskSmartPtr<ImaOperation>(
          new ImaAstOperationT<short>(DroskSmartPtr<ImaTransform>(), toneTable, gainTable));
    } catch (const std::bad_alloc &) {
      setStatus(*fail(202, "Failed in 'new ImaMonadicOperationTC3'.", __LINE__));
      return;
    }
    orvAliasSoleMember(*this, operation, "ast");
  } catch (...) {
    operation.release();
    setStatus(*fail(1, "Caught exception.", __LINE__));
  }
}

OrvImaAstAggregate::OrvImaAstAggregate(const OrvImaAstAggregate &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaTransformAggregate(other), operand(other.operand) {
  operation = DroskSmartPtr<ImaOperation>(dynamic_cast<ImaOperation *>(getTransform("ast").get()));
}

OrvImaAstAggregate::~OrvImaAstAggregate() {
  // The member goes before the aggregate's own teardown of its members.
  operation.release();
}

DroskSmartPtr<ImaTransform> OrvImaAstAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaAstAggregate(*this));
}
