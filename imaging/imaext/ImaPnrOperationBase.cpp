/*
 * Keeps the filter's parameters as named attributes and decides whether they and the input are fit
 * to run. The constructor declares the attributes, getSettings gathers them back into one record,
 * and setupTransform checks that record, the input's sample type and the noise table, in that
 * order. One list of name and field pairs serves both declaring and reading the numbers, so the
 * two cannot disagree on a name or type.
 */
#include "ImaPnrOperationBase.h"

#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaPnrOpBase.h"
#include "ImaSimpleInputCP.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"
#include "refreshInputValue.h"

namespace ima_pnr_operation_base {

const char *const kImaPnrOperationBaseFile = "imaext\\h\\ImaPnrOp";
const char *const kNoiseTable = "noiseTablePtr";

using Table = ConstDroskSmartPtr<Tsc1DLut>;

// The numeric settings and their attributes, for declaring and reading.
template <class Record, class Visit>
void eachNumber(Record &s, Visit &&visit) {
  // The visitor gets each field by reference, which lets getSettings write through it. A number
  // added to this list is declared and read at once; profileString and fugcLut are not in it and
  // are handled by hand in both places.
  visit("scaleFactor", s.scaleFactor);
  visit("windowSize", s.windowSize);
  visit("pyrLevels", s.pyrLevels);
  visit("NFactor", s.NFactor);
  visit("skipLevels", s.skipLevels);
  visit("mode", s.mode);
  visit("LumFac", s.LumFac);
  visit("ChrFac", s.ChrFac);
  visit("3DNodes", s.nodes3D);
  visit("ScrubbingScaleFactor", s.scrubbingScaleFactor);
}

}  // namespace ima_pnr_operation_base

ImaPnrOperationBase::ImaPnrOperationBase(const DroskSmartPtr<ImaTransform> &source,
                                         const ConstDroskSmartPtr<Tsc1DLut> &noiseTable,
                                         const ImaPnrSettings &settings)
    : ImaOperation("in", "out") {
  namespace base = ima_pnr_operation_base;
  declareAttribute(base::kNoiseTable, noiseTable, this);
  ImaPnrSettings record = settings;
  base::eachNumber(record, [&](const char *name, auto &value) { declareAttribute(name, value, this); });
  declareAttribute<std::string>("ProfileString", settings.profileString, this);
  declareAttribute("FUGCLut", settings.fugcLut, this);
  // The connection point carries the same name as the attribute, and setupTransform refreshes the
  // table under that name.
  addInputCP(DroskSmartPtr<ImaInputConnectionPoint>(new ImaSimpleInputCP<base::Table>(base::kNoiseTable)));
  if (!source.isNull()) setPrimaryInput(source, 0);
}

// The copy starts with a new reference count instead of the other's, whose holders do not hold
// this object.
ImaPnrOperationBase::ImaPnrOperationBase(const ImaPnrOperationBase &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaOperation(other) {}

ImaPnrOperationBase::~ImaPnrOperationBase() = default;

ImaPnrSettings ImaPnrOperationBase::getSettings() const {
  ImaPnrSettings settings;
  ima_pnr_operation_base::eachNumber(settings, [&](const char *name, auto &value) {
    value = getAttributeValue<std::remove_reference_t<decltype(value)>>(this, name);
  });
  settings.profileString = getProfileStringAttribute();
  settings.fugcLut = getFugcLutAttribute();
  return settings;
}

ConstDroskSmartPtr<Tsc1DLut> ImaPnrOperationBase::getNoiseTablePtrAttribute() const {
  return getAttributeValue<ima_pnr_operation_base::Table>(this, ima_pnr_operation_base::kNoiseTable);
}

std::string ImaPnrOperationBase::getProfileStringAttribute() const {
  return getAttributeValue<std::string>(this, "ProfileString");
}

ConstDroskSmartPtr<Tsc1DLut> ImaPnrOperationBase::getFugcLutAttribute() const {
  return getAttributeValue<ima_pnr_operation_base::Table>(this, "FUGCLut");
}

void ImaPnrOperationBase::setupTransform() {
  namespace base = ima_pnr_operation_base;
  ImaOperation::setupTransform();
  // An error from the base setup stays the reported one; the checks below would overwrite it.
  if (!hasGoodStatus()) return;
  refreshInputValue<base::Table>(base::kNoiseTable);
  const ImaPnrSettings settings = getSettings();
  const auto refuse = [&](const std::string &text) {
    setStatus(ImaError(600, text, base::kImaPnrOperationBaseFile, __LINE__));
  };
  const std::string problem = settings.check();
  if (!problem.empty()) return refuse(problem);
  ImaImageInputCP *input = getPrimaryImageInput();
  // A null input is refused with the same text as a wrong type, so numBands() below is reached
  // only with an input present.
  if (input == nullptr || input->commonPrecision() != ImaDataType::Short)
    return refuse("The primary image input to Transform.  Transform Label:" + label + " Class Name:" + className() +
                  " -- must be <short> datatype.");
  // Comes last because it needs the band count of a present input and settings that have passed
  // their own check.
  const std::string table = ImaPnrOpBase::checkNoiseTable(getNoiseTablePtrAttribute().get(), input->numBands(), settings);
  if (!table.empty()) refuse(table);
}
