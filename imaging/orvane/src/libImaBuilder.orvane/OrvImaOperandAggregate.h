// What the render builder's single-operation aggregates share: the one
// member operation, labelled and shown outside as "input" and "output", and
// the operand it was built from, kept for the aggregate's whole life (the
// operation may point into its data) unless the aggregate copies all it
// needs. Building never throws: a failure is
// the aggregate's status, and such an aggregate has no member and no alias
// point.
#pragma once

#include <cstdint>
#include <new>
#include <string>

#include "DroskSmartPtr.h"
#include "ImaOperation.h"
#include "ImaTransformAggregate.h"
#include "OrvError.h"
#include "OrvOperand.h"
#include "Tsc1DLut.h"
#include "orvNoError.h"

// How an aggregate refuses an operand of another class: its code, the
// function named and the text.
struct OrvImaOperandRefusal {
  std::uint32_t code;
  const char *function;  // null: the constructor's own name
  const char *message;
};

template <class Operand>
class OrvImaOperandAggregate : public ImaTransformAggregate {
 public:
  ~OrvImaOperandAggregate() override {
    // The member goes before the aggregate's own teardown of its members.
    operation.release();
  }

 protected:
  explicit OrvImaOperandAggregate(const char *label_) : label(label_) {}
  // The member graph copied and the member found again by its label; the
  // operand is shared.
  OrvImaOperandAggregate(const OrvImaOperandAggregate &other)
      : DroskRefCount<DroskMutex>(),
        ImaTransform(other),
        ImaTransformAggregate(other),
        label(other.label),
        operand(other.operand) {
    operation = DroskSmartPtr<ImaOperation>(dynamic_cast<ImaOperation *>(getTransform(label).get()));
  }

  static constexpr OrvImaOperandRefusal kWrongType{105, nullptr, "OrvOperandPtr is wrong type."};

  // `refusal` for an operand of another class (by default 105
  // "OrvOperandPtr is wrong type."); else `make(operand, operation)` makes
  // the member (or answers its own error), which is then labelled, added
  // and aliased; 1 "Caught exception." for anything thrown. Errors carry
  // `function` and `file`. Without `keepOperand` the aggregate lets go of
  // the operand once built (its operation holds copies of what it needs).
  template <class Make>
  void build(const DroskSmartPtr<OrvOperand> &source, const char *function, const char *file, Make &&make,
             const OrvImaOperandRefusal &refusal = kWrongType, bool keepOperand = true) {
    try {
      auto *typed = dynamic_cast<Operand *>(source.get());
      if (typed == nullptr) {
        setStatus(*OrvError::create(refusal.code, refusal.function != nullptr ? refusal.function : function,
                                    refusal.message, file, __LINE__));
        return;
      }
      operand = DroskSmartPtr<Operand>(typed);
      OrvErrorPtr error = make(*typed, operation);
      if (!keepOperand) operand.release();
      if (error != orvNoError) {
        operation.release();
        setStatus(*error);
        return;
      }
      operation->setLabel(label);
      add(operation, false);
      aliasInput(operation->getInputCP(0), "input");
      aliasOutput(operation->getOutputCP(0), "output");
    } catch (...) {
      operation.release();
      if (!keepOperand) operand.release();
      setStatus(*OrvError::create(1, function, "Caught exception.", file, __LINE__));
    }
  }

  // build, for a member that `makeOperation(operand)` makes with new
  // (nothrow), none when memory ran out: 202 `failure` then.
  template <class MakeOperation>
  void buildMember(const DroskSmartPtr<OrvOperand> &source, const char *function, const char *file,
                   const char *failure, MakeOperation &&makeOperation, const OrvImaOperandRefusal &refusal = kWrongType,
                   bool keepOperand = true) {
    build(
        source, function, file,
        [&](Operand &typed, DroskSmartPtr<ImaOperation> &made) -> OrvErrorPtr {
          made = DroskSmartPtr<ImaOperation>(makeOperation(typed));
          if (made.isNull()) return OrvError::create(202, function, failure, file, __LINE__);
          return orvNoError;
        },
        refusal, keepOperand);
  }

  // buildMember for a member that does not need its operand after
  // building: made with values of its own by `makeOperation(operand)`, then
  // `set(operand, *member)` writes the operand's values over some of them
  // (a missing attribute is thrown, and so is 1 "Caught exception.").
  template <class MakeOperation, class Set>
  void buildAndSetMember(const DroskSmartPtr<OrvOperand> &source, const char *function, const char *file,
                         const char *failure, MakeOperation &&makeOperation, Set &&set) {
    build(
        source, function, file,
        [&](Operand &typed, DroskSmartPtr<ImaOperation> &made) -> OrvErrorPtr {
          made = DroskSmartPtr<ImaOperation>(makeOperation(typed));
          if (made.isNull()) return OrvError::create(202, function, failure, file, __LINE__);
          set(typed, *made);
          return orvNoError;
        },
        kWrongType, false);
  }

  // build, for a member made over one table: `makeTable(operand)` gives
  // the table (202 "Failed in 'new Tsc1DLutT'." when memory runs out), then
  // `makeOperation(operand, table)` the new member (202 "Failed in 'new
  // <operationClass>'.").
  template <class MakeTable, class MakeOperation>
  void buildOverTable(const DroskSmartPtr<OrvOperand> &source, const char *function, const char *file,
                      const char *operationClass, MakeTable &&makeTable, MakeOperation &&makeOperation) {
    build(source, function, file, [&](Operand &typed, DroskSmartPtr<ImaOperation> &made) -> OrvErrorPtr {
      ConstDroskSmartPtr<Tsc1DLut> table;
      try {
        table = makeTable(typed);
      } catch (const std::bad_alloc &) {
        return OrvError::create(202, function, "Failed in 'new Tsc1DLutT'.", file, __LINE__);
      }
      try {
        made = DroskSmartPtr<ImaOperation>(makeOperation(typed, table));
      } catch (const std::bad_alloc &) {
        return OrvError::createFromString(202, function, std::string("Failed in 'new ") + operationClass + "'.", file,
                                          __LINE__);
      }
      return orvNoError;
    });
  }

  std::string label;
  DroskSmartPtr<ImaOperation> operation;
  DroskSmartPtr<Operand> operand;
};
