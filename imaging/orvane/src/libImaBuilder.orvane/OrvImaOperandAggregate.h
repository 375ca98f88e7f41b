// What the render builder's single-operation aggregates share: the one
// member operation, labelled and shown outside as "input" and "output", and
// the operand it was built from, kept for the aggregate's whole life (the
// operation may point into its data). Building never throws: a failure is
// the aggregate's status, and such an aggregate has no member and no alias
// point.
#pragma once

#include <string>

#include "DroskSmartPtr.h"
#include "ImaOperation.h"
#include "ImaTransformAggregate.h"
#include "OrvError.h"
#include "OrvOperand.h"
#include "orvNoError.h"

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

  // 105 "OrvOperandPtr is wrong type." for an operand of another class;
  // else `make(operand, operation)` makes the member (or answers its own
  // error), which is then labelled, added and aliased; 1 "Caught
  // exception." for anything thrown. Errors carry `function` and `file`.
  template <class Make>
  void build(const DroskSmartPtr<OrvOperand> &source, const char *function, const char *file, Make &&make) {
    try {
      auto *typed = dynamic_cast<Operand *>(source.get());
      if (typed == nullptr) {
        setStatus(*OrvError::create(105, function, "OrvOperandPtr is wrong type.", file, __LINE__));
        return;
      }
      operand = DroskSmartPtr<Operand>(typed);
      if (OrvErrorPtr error = make(*typed, operation); error != orvNoError) {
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
      setStatus(*OrvError::create(1, function, "Caught exception.", file, __LINE__));
    }
  }

  std::string label;
  DroskSmartPtr<ImaOperation> operation;
  DroskSmartPtr<Operand> operand;
};
