/*
 * Folds a one-dimensional table into an ICC transform by taking the transform apart into the
 * library's table record, rewriting its curves and building a new transform from it. computeData
 * fetches both inputs and leaves the work to the static fold, which can also be called without a
 * graph. Before the library is involved, the table is turned into integer curves held to the valid
 * range, whatever its element type. The record belongs to fold from the moment the library fills
 * it and is freed on success and failure alike.
 */
#include "ImaXformLutCombineTransform.h"

#include <algorithm>
#include <string>

#include "ImaError.h"
#include "ImaICCClassNames.h"
#include "ImaICCInitializer.h"
#include "ImaICCThreadRegistration.h"
#include "ImaSimpleInputCP.h"
#include "ImaSimpleOutputCP.h"
#include "ImaSimpleRenderedItem.h"
#include "ImaTransformFactoryEntry.h"
#include "ImaXformCombineTransform.h"
#include "declareAttribute.h"
#include "imaFoldLutTables.h"

namespace ima_xform_lut_combine_transform {

const char *const kImaXformLutCombineTransformFile = "ImaXformCombineTransform";

DroskSmartPtr<ImaTransform> makeLutCombine() { return DroskSmartPtr<ImaTransform>(new ImaXformLutCombineTransform()); }

const ImaTransformFactoryEntry ImaXformLutCombineTransformRegistryEntry(ima_icc_class_names::kLutCombineClass,
                                                                        ima_icc_class_names::kLutCombineName, 2, 9,
                                                                        makeLutCombine);

// The caller must name the table's real element type, as the untyped pointer is indexed in steps
// of T. A real value of 12.9 gives 12.
template <class T>
std::int32_t entryAt(const void *table, std::int32_t k) {
  return static_cast<std::int32_t>(static_cast<const T *>(table)[k]);
}

// Entry k of a channel, whatever the table's element type, as a signed
// 32-bit value (reals truncate).
std::int32_t entry(const Tsc1DLut &table, std::int32_t channel, std::int32_t k) {
  const void *values = table.tables[channel];
  switch (table.getPrecision()) {
    case Tsc1DLut::unsignedChar: return entryAt<unsigned char>(values, k);
    case Tsc1DLut::signedShort: return entryAt<short>(values, k);
    case Tsc1DLut::signedLong: return entryAt<std::int32_t>(values, k);
    case Tsc1DLut::singleFloat: return entryAt<float>(values, k);
    case Tsc1DLut::doubleFloat: return entryAt<double>(values, k);
    case Tsc1DLut::signedChar: return entryAt<signed char>(values, k);
    case Tsc1DLut::unsignedShort: return entryAt<unsigned short>(values, k);
    case Tsc1DLut::unsignedLong: return static_cast<std::int32_t>(entryAt<std::uint32_t>(values, k));
    default: throw ImaError(3, "1DLut should have i32_t type", kImaXformLutCombineTransformFile, __LINE__);
  }
}

// The curves for values 0..a, held to 0..a so that no fold step can index
// past a table. A table must answer every value from 0 to a.
ImaLutCurves curvesOf(const Tsc1DLut &table, std::int32_t a) {
  // The last value covered is firstIndex + numEntries - 1. With a = 255, a table starting at 0
  // with 255 entries ends at 254 and is refused, while one starting at -10 with 266 entries ends
  // at 255 and passes.
  if (table.numChannels < 1 || table.tables == nullptr || table.firstIndex > 0 ||
      table.firstIndex + table.numEntries - 1 < a)
    throw ImaError(3, "1DLut does not cover the values 0 to " + std::to_string(a), kImaXformLutCombineTransformFile,
                   __LINE__);
  ImaLutCurves curves(static_cast<std::size_t>(table.numChannels), std::vector<std::int32_t>(a + 1));
  // Subtracting firstIndex turns a value into a position: with firstIndex -10, value 0 is read
  // from position 10. An entry of 300 with a = 255 is stored as 255, a negative one as 0.
  for (std::int32_t ch = 0; ch < table.numChannels; ++ch)
    for (std::int32_t x = 0; x <= a; ++x) curves[ch][x] = std::clamp(entry(table, ch, x - table.firstIndex), 0, a);
  return curves;
}

}  // namespace ima_xform_lut_combine_transform

using namespace ima_xform_lut_combine_transform;

// The order in which the inputs are added fixes their indices: 0 is the transform, 1 is the table.
// setupTransform and computeData address them by these numbers, and computeData casts to the types
// created here without a check.
ImaXformLutCombineTransform::ImaXformLutCombineTransform(const DroskSmartPtr<ImaTransform> &xformSource,
                                                         const DroskSmartPtr<ImaTransform> &lutSource) {
  ImaICCInitializer::acquire();
  addConnectionPoint(DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleInputCP<XformValue>("in0")));
  addConnectionPoint(DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleInputCP<LutValue>("in1")));
  addConnectionPoint(DroskSmartPtr<ImaOutputConnectionPoint>(new ImaSimpleOutputCP<XformValue>("out")));
  prefix = declareAttribute<bool>("prefix", false, this);
  if (!xformSource.isNull()) connect(0, xformSource, 0);
  if (!lutSource.isNull()) connect(1, lutSource, 0);
}

// Gives back the use of the library taken in the constructor.
ImaXformLutCombineTransform::~ImaXformLutCombineTransform() { ImaICCInitializer::release(); }

DroskSmartPtr<ImaTransform> ImaXformLutCombineTransform::clone() const {
  DroskSmartPtr<ImaTransform> copy(new ImaXformLutCombineTransform());
  copy->setLabel(label);
  return copy;
}

// Input 0 must be connected and good; input 1 may be unconnected, but once connected it must be
// good as well. The first input that breaks its rule sets the status and ends the check.
void ImaXformLutCombineTransform::setupTransform() {
  for (std::int32_t i = 0; i < 2; ++i) {
    ImaInputConnectionPoint *input = getInputCP(i);
    const bool connected = input->getConnectedOutput(false) != nullptr;
    // The table is optional; the transform is not.
    if ((i == 1 && !connected) || (connected && input->isStatusGood())) continue;
    setStatus(ImaXformCombineTransform::inputNotOk(*input, i));
    return;
  }
  clearStatus();
}

void ImaXformLutCombineTransform::computeData(ImaRenderedItem *item, ImaRenderedItem *) {
  auto *typed = dynamic_cast<ImaSimpleRenderedItem<XformValue> *>(item);
  if (typed == nullptr)
    throw ImaError(3, "ICC Xform Lut Combine asked for a value it does not make", kImaXformLutCombineTransformFile,
                   __LINE__);
  const XformValue xform = static_cast<ImaSimpleInputCP<XformValue> *>(getInputCP(0))->getValue(item);
  auto *tableInput = static_cast<ImaSimpleInputCP<LutValue> *>(getInputCP(1));
  // getValue is called only when "in1" has a connection. Without one the table stays null and the
  // check below raises ImaError 4.
  const LutValue table = tableInput->getConnectedOutput(false) == nullptr ? LutValue() : tableInput->getValue(item);
  if (xform.isNull() || table.isNull())
    throw ImaError(4, "ICC Xform Lut Combine needs a transform and a table", kImaXformLutCombineTransformFile,
                   __LINE__);
  // The prefix attribute is read at compute time and decides on which side of the transform the
  // table goes.
  typed->value = fold(*xform, *table, prefix->getValue());
  typed->setValid(true);
}

// Takes the transform apart, folds the curves in and rebuilds it, leaving the given transform in
// place and returning a new one.
ImaXformLutCombineTransform::XformValue ImaXformLutCombineTransform::fold(const ImaICCXForm &xform,
                                                                          const Tsc1DLut &table, bool tableFirst) {
  ImaICCThreadRegistration registration;
  // The highest value a curve takes and returns: an unsigned 8-bit table works on 0 to 255, every
  // other element type on 0 to 4095.
  const std::int32_t a = table.getPrecision() == Tsc1DLut::unsignedChar ? 255 : 4095;
  // Done before the library allocates anything, so a table that is refused leaves no record to
  // free.
  const ImaLutCurves curves = curvesOf(table, a);
  // Loads the transform, so that its handle can be used below.
  xform.isValid();
  JxLut record = {};
  std::uint32_t inputSpace = 0, outputSpace = 0, profileClass = 0, style = 0, reserved1 = 0, reserved2 = 0;
  JxXYZ white = {}, black = {};
  // The colour spaces, class, style, white and black points and reserved words are only carried
  // across to JxXformFromLut, so the new transform keeps those of the old one; just the record is
  // changed in between.
  const JxStatus toLut = JxXformToLut(xform.xformHandle, &record, &inputSpace, &outputSpace, &profileClass, &style,
                                      &white, &black, &reserved1, &reserved2);
  if (toLut != 0)
    throw ImaError(
        600, "JxXformToLut in ImaXformLutCombineTransform::computeData has failed with status " + std::to_string(toLut),
        kImaXformLutCombineTransformFile, tableFirst ? 427 : 553);
  JxHandle made = 0;
  JxStatus fromLut = 0;
  // An exception from the folding would otherwise skip the release of the record.
  try {
    imaFoldLutTables(record, curves, a, tableFirst);
    fromLut = JxXformFromLut(0, record, inputSpace, outputSpace, profileClass, style, white, black, reserved1,
                             reserved2, &made);
  } catch (...) {
    JxLutFree(&record);
    throw;
  }
  // Only now, since JxXformFromLut reads the record, and ahead of the status test, so that a
  // failed rebuild frees it too.
  JxLutFree(&record);
  if (fromLut != 0)
    throw ImaError(
        600,
        "JxXformFromLut in ImaXformCombineTransform::computeData has failed with status " + std::to_string(fromLut),
        kImaXformLutCombineTransformFile, tableFirst ? 500 : 611);
  return XformValue(new ImaICCXForm(made));
}

const char *ImaXformLutCombineTransform::className() const { return ima_icc_class_names::kLutCombineClass; }
