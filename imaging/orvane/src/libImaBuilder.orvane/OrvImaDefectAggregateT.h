// What the five defect aggregates share: one defect-removal operation,
// labelled, without input and shown outside as "input" and "output", that
// takes any colour space. The render builder makes one per defect record
// and gives it that record's settings and rectangle. Building throws: the
// builder's factory turns what is thrown into its own error.
#pragma once

#include <string>

#include "DroskSmartPtr.h"
#include "ImaUnits.h"
#include "OrvOperand.h"
#include "setAttributeValue.h"

template <class Base, class Operation>
class OrvImaDefectAggregateT : public Base {
 public:
  using OperationType = Operation;

  ~OrvImaDefectAggregateT() override {
    // The member goes before the aggregate's own teardown of its members.
    operation.release();
  }

  // The record's tagged words into the operation's settings attributes.
  template <class Record>
  void applySettings(const Record &record) {
    operation->setSettings(record);
  }

  // One box of normalised units (fractions of the picture's width and
  // height), appended to the operation's "rects".
  void addRegion(double x, double y, double width, double height) {
    operation->addRect(IMA_UNIT_NORMALIZED, x, y, width, height);
  }

  const DroskSmartPtr<Operation> &getOperation() const { return operation; }
  const DroskSmartPtr<OrvOperand> &getOperand() const { return operand; }

 protected:
  // The operand, when given, is held for the aggregate's whole life and
  // shared with its copies.
  OrvImaDefectAggregateT(const char *label_, const DroskSmartPtr<OrvOperand> &operand_,
                         const DroskSmartPtr<Operation> &made)
      : label(label_), operation(made), operand(operand_) {
    operation->setLabel(label);
    this->add(operation, false);
    this->aliasInput(operation->getInputCP(0), "input");
    this->aliasOutput(operation->getOutputCP(0), "output");
    // Pictures reach the builder's graphs in any RGB space.
    setAttributeValue<bool>(operation.get(), "restrictedColor", false);
  }

  // The member graph copied and the member found again by its label.
  OrvImaDefectAggregateT(const OrvImaDefectAggregateT &other)
      : DroskRefCount<DroskMutex>(), ImaTransform(other), Base(other), label(other.label), operand(other.operand) {
    operation = DroskSmartPtr<Operation>(dynamic_cast<Operation *>(this->getTransform(label).get()));
  }

  std::string label;
  DroskSmartPtr<Operation> operation;
  DroskSmartPtr<OrvOperand> operand;
};
