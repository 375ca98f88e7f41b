/*
 * Builds the graph node that carries a tone table and a gain table as named attributes, and
 * refuses set-up unless images and tables fit. The constructor stores the tables and
 * setupTransform reads them back, so both must use the same attribute strings. Failures are left
 * in the node's status, not returned.
 */
#include "ImaAstOperationBase.h"

#include "ImaAstOp.h"
#include "ImaError.h"
#include "ImaImageInputCP.h"
#include "ImaImageOutputCP.h"
#include "checkPrimaryDataTypes.h"
#include "declareAttribute.h"
#include "getAttributeValue.h"

namespace ima_ast_operation_base {

const char *const kImaAstOperationBaseFile = "ImaAstOperationBase";
using Table = ConstDroskSmartPtr<Tsc1DLut>;

}  // namespace ima_ast_operation_base

using ima_ast_operation_base::kImaAstOperationBaseFile;
using ima_ast_operation_base::Table;

ImaAstOperationBase::ImaAstOperationBase(const DroskSmartPtr<ImaTransform> &source, const Table &toneLut,
                                         const Table &colorLut)
    : ImaPointOperation("in", "out") {
  declareAttribute("toneLutPtr", toneLut, this);
  declareAttribute("colorLutPtr", colorLut, this);
  // A null source leaves "in" unconnected, so a node can be built before it is wired.
  if (!source.isNull()) setPrimaryInput(source, 0);
}

ImaAstOperationBase::ImaAstOperationBase(const ImaAstOperationBase &other)
    : DroskRefCount<DroskMutex>(), ImaTransform(other), ImaPointOperation(other) {}

ImaAstOperationBase::~ImaAstOperationBase() = default;

void ImaAstOperationBase::setupTransform() {
  ImaPointOperation::setupTransform();
  // A failure of the inherited set-up keeps its own status, which the checks below could otherwise
  // replace.
  if (!hasGoodStatus()) return;
  if (!checkPrimaryDataTypes(*this, {ImaDataType::Short}, 600, kImaAstOperationBaseFile)) return;
  if (getPrimaryImageInput()->numBands() != 3) {
    setStatus(ImaError(600, "The input is not a 3 band image.", kImaAstOperationBaseFile, __LINE__));
    return;
  }
  if (getPrimaryImageOutput()->numBands() != 3) {
    setStatus(ImaError(600, "The output is not a 3 band image.", kImaAstOperationBaseFile, __LINE__));
    return;
  }
  const char *problem =
      ImaAstOp::lutProblem(getAttributeValue<Table>(this, "toneLutPtr"), getAttributeValue<Table>(this, "colorLutPtr"));
  if (problem != nullptr) {
    setStatus(ImaError(600, problem, kImaAstOperationBaseFile, __LINE__));
    return;
  }
  // Reached after the last check has passed.
  clearStatus();
}
