/*
 * Holds a parameter record and a tone table as named attributes, with an input connection point
 * under the table's name. Declaring, reading and writing the record all go through one visitor
 * that pairs a field with its attribute name. A copy moves the record over through a local one and
 * then sets its tone table.
 */
#include "ImaPfdOperationBase.h"

#include <vector>

#include "ImaError.h"
#include "ImaSimpleInputCP.h"
#include "Tsc1DLutT.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"
#include "refreshInputValue.h"
#include "setAttributeValue.h"

namespace ima_pfd_operation_base {

using Table = ConstDroskSmartPtr<Tsc1DLut>;

const char *const kToneLut = "toneLutPtr";

// The record's fields and their attributes, for reading and writing alike.
template <class Record, class Visit>
void eachField(Record &p, Visit &&visit) {
  // A field missing from this list is neither declared, read nor written by the methods below. The
  // attribute's type comes from the field's type.
  visit("params.nLevels", p.nLevels);
  visit("params.minPyramidDimension", p.minPyramidDimension);
  visit("params.pedestalSigma", p.pedestalSigma);
  visit("params.gradientThresholdVec", p.gradientThresholdVec);
  visit("params.residualThresholdFactor", p.residualThresholdFactor);
  visit("params.controlSignalThreshold", p.controlSignalThreshold);
  visit("params.controlSignalGain", p.controlSignalGain);
  visit("params.nBaseFilterPasses", p.nBaseFilterPasses);
}

// A table of its own with the other's entries; only the signed 16-bit
// tables of the tone curves are copied, any other kind is shared.
Table ownCopy(const Table &table) {
  // A null table also fails the cast, so it is returned as it is.
  const auto *typed = dynamic_cast<const Tsc1DLutT<short> *>(table.get());
  if (typed == nullptr) return table;
  return Table(new Tsc1DLutT<short>(*typed));
}

}  // namespace ima_pfd_operation_base

using namespace ima_pfd_operation_base;

ImaPfdOperationBase::ImaPfdOperationBase(const DroskSmartPtr<ImaTransform> &upstream, const Table &toneLut,
                                         const PfdParams &params)
    : ImaOperation("in", "out") {
  // The local copy lets the visitor bind the fields as non-const references; params itself would
  // bind them as const.
  PfdParams record = params;
  eachField(record, [&](const char *name, auto &value) { declareAttribute(name, value, this); });
  declareAttribute(kToneLut, toneLut, this);
  // The connection point and the attribute must share this name, which setupTransform also uses
  // for the refresh.
  addInputCP(DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleInputCP<Table>(kToneLut)));
  if (!upstream.isNull()) setPrimaryInput(upstream, 0);
}

ImaPfdOperationBase::ImaPfdOperationBase(const ImaPfdOperationBase &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other) {
  PfdParams record;
  other.readParams(record);
  writeParams(record);
  setToneLutAttribute(ownCopy(getAttributeValue<Table>(&other, kToneLut)));
}

ImaPfdOperationBase::~ImaPfdOperationBase() = default;

void ImaPfdOperationBase::setupTransform() {
  ImaOperation::setupTransform();
  refreshInputValue<Table>(kToneLut);
}

void ImaPfdOperationBase::readParams(PfdParams &params) const {
  eachField(params, [&](const char *name, auto &value) {
    // Here decltype(value) is a reference, which must be stripped to name the attribute's type.
    value = getAttributeValue<std::remove_reference_t<decltype(value)>>(this, name);
  });
}

void ImaPfdOperationBase::writeParams(const PfdParams &params) {
  eachField(params, [&](const char *name, const auto &value) {
    // The record is const in this direction, so const is stripped as well: const T & becomes T.
    setAttributeValue<std::remove_cv_t<std::remove_reference_t<decltype(value)>>>(this, name, value);
  });
}

void ImaPfdOperationBase::setToneLutAttribute(const Table &toneLut) { setAttributeValue<Table>(this, kToneLut, toneLut); }
