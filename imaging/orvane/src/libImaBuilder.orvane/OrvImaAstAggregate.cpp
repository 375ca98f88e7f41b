/*
 * Makes the "ast" node from the operand's tone and gain tables. The callable given to the base's
 * build fetches both raw arrays from the operand, wraps each in a lookup table of one curve and
 * hands the finished operation back through made. A returned error other than orvNoError means
 * that made was not filled.
 */
#include "OrvImaAstAggregate.h"

#include <cstdint>
#include <new>

#include "ImaAstOperationT.h"
#include "Tsc1DLutT.h"

namespace orv_ima_ast_aggregate {

const char *const kOrvImaAstAggregateFile = "orvane/src/libImaBuilder.orvane/OrvImaAst";
const char *const kFunction = "OrvImaAstAggregate::OrvImaAstAggregate";

// A one-curve copy of n entries; an operand without tables gives a table
// without entries, which the kernel's output check refuses at render time.
template <class E>
ConstDroskSmartPtr<Tsc1DLut> tableOf(const E *entries, std::int32_t n) {
  // Something real to point at when there are no entries, so that the table's constructor gets a
  // valid address together with a count of 0.
  static const E none{};
  return ConstDroskSmartPtr<Tsc1DLut>(new Tsc1DLutT<E>(const_cast<E *>(entries != nullptr && n > 0 ? entries : &none),
                                                       1, n > 0 ? n : 0, Tsc1DLutT<E>::copy));
}

}  // namespace orv_ima_ast_aggregate

OrvImaAstAggregate::OrvImaAstAggregate(const DroskSmartPtr<OrvOperand> &source) : OrvImaOperandAggregate("ast") {
  using orv_ima_ast_aggregate::kFunction;
  using orv_ima_ast_aggregate::kOrvImaAstAggregateFile;
  build(source, kFunction, kOrvImaAstAggregateFile,
        [](OrvAstOperand &ast, DroskSmartPtr<ImaOperation> &made) -> OrvErrorPtr {
          std::int32_t size = 0;
          const std::int16_t *tone = nullptr;
          const std::int32_t *gains = nullptr;
          // An error of the operand's own is passed on unchanged. The one size applies to both
          // tables, so tone and gain have equally many entries.
          if (OrvErrorPtr error = ast.getLuts(size, tone, gains); error != orvNoError) return error;
          ConstDroskSmartPtr<Tsc1DLut> toneTable, gainTable;
          // Tables and operation have separate try blocks so that each bad_alloc is reported with
          // its own text. Exceptions of other kinds are not caught in this callable and go on to
          // the base's build.
          try {
            toneTable = orv_ima_ast_aggregate::tableOf<short>(tone, size);
            gainTable = orv_ima_ast_aggregate::tableOf<std::int32_t>(gains, size);
          } catch (const std::bad_alloc &) {
            return OrvError::create(202, kFunction, "Failed in 'new Tsc1DLutT'.", kOrvImaAstAggregateFile, __LINE__);
          }
          try {
            made = DroskSmartPtr<ImaOperation>(
                new ImaAstOperationT<short>(DroskSmartPtr<ImaTransform>(), toneTable, gainTable));
          } catch (const std::bad_alloc &) {
            return OrvError::create(202, kFunction, "Failed in 'new ImaMonadicOperationTC3'.", kOrvImaAstAggregateFile,
                                    __LINE__);
          }
          return orvNoError;
        });
}

DroskSmartPtr<ImaTransform> OrvImaAstAggregate::clone() const {
  return DroskSmartPtr<ImaTransform>(new OrvImaAstAggregate(*this));
}
